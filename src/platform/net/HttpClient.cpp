#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace rk {

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_mime* form = nullptr;
    Callback callback;
    std::string body;
    std::size_t maxBytes = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() { Release(); }

    /// Frees the transfer library's handles of the request.
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        if (form) curl_mime_free(form);
        easy = nullptr;
        form = nullptr;
    }
};

struct HttpClient::Ended {
    Transfer* transfer = nullptr;
    HttpResponse response;
};

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string CapMessage(std::size_t maxBytes) { return "answer larger than " + std::to_string(maxBytes) + " bytes"; }

/// Makes `easy` trust the certificate authorities of `caFile` ("" = the system's bundle) alone.
void TrustCertificateFile(CURL* easy, const std::string& caFile) {
    char* systemBundle = nullptr;
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    else curl_easy_getinfo(easy, CURLINFO_CAINFO, &systemBundle);
    // Reading and parsing the system's certificate authorities takes some 20 ms; the multi
    // handle keeps them for a day instead of redoing that for every new connection, but only
    // when they come from a single file and no directory of them is searched besides.
    if (!caFile.empty() || systemBundle) curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 86400L);
}

/// Makes the calling thread one that does not preempt others when it wakes up. A request handed
/// to the network thread wakes it; as an ordinary thread it would often take the frame thread's
/// core there and then, and the frame would wait for the handshake after all.
void RunAsBatch() {
#ifdef __linux__
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

} // namespace

/// The multi handle and the thread that drives it. Requests cross to the thread through Start(),
/// answers come back through TakeEnded(); the multi handle is used by that thread alone (and by
/// the owner once Stop() has joined it). A request's Transfer belongs to the thread from Start()
/// until its answer is posted; its easy handle is freed there, before the answer goes. The
/// owner's side never waits on the thread: the thread may be descheduled while it holds the
/// lock, so the owner only tries it and hands over on a later call when it is taken.
class HttpClient::Network {
public:
    Network() : multi_(curl_multi_init()) {
        if (multi_) thread_ = std::thread([this] { Run(); });
    }
    ~Network() {
        Stop();
        if (multi_) curl_multi_cleanup(multi_);
    }
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    bool Ready() const { return multi_ != nullptr; }

    /// Hands `transfers` to the network thread and empties it; unless `wait`, only when the
    /// lock is free this instant (returns false otherwise, `transfers` untouched).
    bool Start(std::vector<Transfer*>& transfers, bool wait) {
        {
            std::unique_lock lock(mutex_, std::defer_lock);
            if (wait) lock.lock();
            else if (!lock.try_lock()) return false;
            toStart_.insert(toStart_.end(), transfers.begin(), transfers.end());
        }
        transfers.clear();
        curl_multi_wakeup(multi_);
        return true;
    }

    /// Queues the answer of a request for the owner's next TakeEnded(); from either thread.
    void Post(Transfer* transfer, HttpResponse response) {
        {
            std::lock_guard lock(mutex_);
            ended_.push_back(Ended{transfer, std::move(response)});
        }
        endedChanged_.notify_all();
    }

    /// Swaps the posted answers into `into` (empty on entry) unless there are none or the
    /// network thread holds the lock this instant; never waits.
    bool TakeEnded(std::vector<Ended>& into) {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || ended_.empty()) return false;
        ended_.swap(into);
        return true;
    }

    void WaitForEnded(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        endedChanged_.wait_for(lock, limit, [this] { return !ended_.empty(); });
    }

    /// Ends the network thread; the transfers it runs stay where they are.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        if (thread_.joinable()) {
            curl_multi_wakeup(multi_);
            thread_.join();
        }
    }

    /// Takes `easy` out of the multi handle; only once Stop() has returned.
    void Remove(CURL* easy) { curl_multi_remove_handle(multi_, easy); }

private:
    /// Longest sleep of an idle network thread between looks at its queue; a new request or
    /// Stop() wakes it at once, and a transfer's own timers wake it earlier.
    static constexpr int kIdleWaitMs = 10000;

    void Run() {
        RunAsBatch();
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            starting_.swap(toStart_);
            lock.unlock();
            for (Transfer* transfer : starting_) {
                if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
                    HttpResponse response;
                    response.error = "cannot start an HTTP request";
                    response.errorKind = -1;
                    Post(transfer, std::move(response));
                }
            }
            starting_.clear();
            int running = 0;
            curl_multi_perform(multi_, &running);
            PostFinished();
            curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
            lock.lock();
        }
    }

    void PostFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            Transfer* done = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &done);
            curl_multi_remove_handle(multi_, easy); // ends `message`'s life
            HttpResponse response = Answer(*done, result);
            done->Release(); // here, not in the frame: cleaning a handle up can take milliseconds
            Post(done, std::move(response));
        }
    }

    static HttpResponse Answer(Transfer& done, CURLcode result) {
        HttpResponse response;
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(done.easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(done.body);
        } else if (done.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = CapMessage(done.maxBytes);
            response.errorKind = CURLE_FILESIZE_EXCEEDED;
        } else {
            response.error = done.errorText[0] ? done.errorText : curl_easy_strerror(result);
            response.errorKind = static_cast<int>(result);
        }
        return response;
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::condition_variable endedChanged_;
    std::vector<Transfer*> toStart_; ///< guarded by mutex_
    std::vector<Ended> ended_; ///< guarded by mutex_
    bool stopping_ = false; ///< guarded by mutex_
    std::vector<Transfer*> starting_; ///< the network thread's own
    std::thread thread_;
};

HttpClient::HttpClient() {
    InitCurlOnce();
    network_ = std::make_unique<Network>();
}

HttpClient::~HttpClient() {
    network_->Stop();
    for (auto& transfer : transfers_) {
        if (transfer->easy) network_->Remove(transfer->easy);
    }
    transfers_.clear();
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
    Transfer* started = transfer.get();
    transfers_.push_back(std::move(transfer));
    if (!easy || !network_->Ready()) {
        HttpResponse response;
        response.error = "cannot set up an HTTP request (out of memory)";
        response.errorKind = -1;
        network_->Post(started, std::move(response));
        return;
    }
    started->maxBytes = maxResponseBytes_;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "rollkey");
    TrustCertificateFile(easy, caFile_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, started->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, started);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, started);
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
    unstarted_.push_back(started);
    network_->Start(unstarted_, false);
}

void HttpClient::Pump() {
    if (transfers_.empty()) return;
    if (!unstarted_.empty()) network_->Start(unstarted_, false);
    if (!network_->TakeEnded(arrived_)) return;
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> ended;
    ended.reserve(arrived_.size());
    for (Ended& arrival : arrived_) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t.get() == arrival.transfer; });
        if (it == transfers_.end()) continue;
        ended.emplace_back(std::move(*it), std::move(arrival.response));
        transfers_.erase(it);
    }
    arrived_.clear();
    for (auto& [transfer, response] : ended) {
        if (transfer->callback) transfer->callback(response);
    }
}

void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (transfers_.empty()) return;
    if (!unstarted_.empty()) network_->Start(unstarted_, true);
    network_->WaitForEnded(limit);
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
