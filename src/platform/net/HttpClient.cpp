#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace rk {

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_mime* form = nullptr;
    Callback callback;
    std::string body;
    std::size_t maxBytes = 0;
    bool overCap = false;
    std::string startError; ///< set when the request could not even be set up
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (form) curl_mime_free(form);
    }
};

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string CapMessage(std::size_t maxBytes) { return "answer larger than " + std::to_string(maxBytes) + " bytes"; }

} // namespace

HttpClient::HttpClient() {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& transfer : transfers_) {
        if (transfer->easy) curl_multi_remove_handle(Multi(multi_), transfer->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(Multi(multi_));
}

void HttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    connectTimeout_ = connect;
    totalTimeout_ = total;
}

void HttpClient::SetMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }

void HttpClient::Get(const std::string& url, Callback callback) {
    auto transfer = std::make_unique<Transfer>();
    transfer->callback = std::move(callback);
    Launch(std::move(transfer), url);
}

void HttpClient::PostMultipart(const std::string& url, const std::vector<HttpFormField>& fields, Callback callback) {
    auto transfer = std::make_unique<Transfer>();
    transfer->callback = std::move(callback);
    transfer->easy = curl_easy_init();
    if (transfer->easy) {
        transfer->form = curl_mime_init(transfer->easy);
        for (const HttpFormField& field : fields) {
            curl_mimepart* part = curl_mime_addpart(transfer->form);
            curl_mime_name(part, field.name.c_str());
            curl_mime_data(part, field.value.data(), field.value.size());
        }
        curl_easy_setopt(transfer->easy, CURLOPT_MIMEPOST, transfer->form);
    }
    Launch(std::move(transfer), url);
}

void HttpClient::Launch(std::unique_ptr<Transfer> transfer, const std::string& url) {
    if (!transfer->easy) transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy || !multi_) {
        transfer->startError = "cannot set up an HTTP request (out of memory)";
        transfers_.push_back(std::move(transfer));
        return;
    }
    transfer->maxBytes = maxResponseBytes_;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "rollkey");
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    // Reading and parsing the certificate authorities takes tens of milliseconds; doing it for
    // every request would stall the frame that starts one. Keep them for a day.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 86400L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
            auto* t = static_cast<Transfer*>(user);
            const std::size_t bytes = size * count;
            if (t->body.size() + bytes > t->maxBytes) {
                t->overCap = true;
                return std::size_t{0}; // ends the transfer with a write error
            }
            t->body.append(data, bytes);
            return bytes;
        });
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        transfer->startError = "cannot start an HTTP request";
    }
    transfers_.push_back(std::move(transfer));
}

void HttpClient::Pump() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);

    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> ended;
    auto take = [&](Transfer* done, HttpResponse response) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t.get() == done; });
        if (it == transfers_.end()) return;
        ended.emplace_back(std::move(*it), std::move(response));
        transfers_.erase(it);
    };

    for (auto& transfer : transfers_) {
        if (!transfer->startError.empty()) {
            HttpResponse response;
            response.error = transfer->startError;
            response.errorKind = -1;
            ended.emplace_back(nullptr, std::move(response));
            ended.back().first.swap(transfer);
        }
    }
    std::erase_if(transfers_, [](const auto& t) { return !t; });

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
        const CURLcode result = message->data.result;
        HttpResponse response;
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(done->body);
        } else if (done->overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = CapMessage(done->maxBytes);
            response.errorKind = CURLE_FILESIZE_EXCEEDED;
        } else {
            response.error = done->errorText[0] ? done->errorText : curl_easy_strerror(result);
            response.errorKind = static_cast<int>(result);
        }
        curl_multi_remove_handle(Multi(multi_), message->easy_handle);
        take(done, std::move(response));
    }

    for (auto& [transfer, response] : ended) {
        if (transfer->callback) transfer->callback(response);
    }
}

void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (transfers_.empty()) return;
    curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

std::string HttpClient::Escape(std::string_view text) {
    InitCurlOnce();
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return std::string();
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

} // namespace rk
