/*
 * Checks the board's HTML pages, first as a real browser builds them and then as plain HTTP
 * answers. A helper runs headless Chromium in a child process and returns the serialised DOM, from
 * which a strict pattern picks the table rows. The browser test uploads names full of markup and
 * expects them back as text, with ranks, times and dates in order. The paging test fills the store
 * directly and checks page bounds, links and refusals.
 */
#include "tools/board/BoardTestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace rk {
namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

/// Loads `url` in headless Chromium and gives back the DOM it built, serialised ("" on failure).
std::string DumpDom(const std::string& url) {
    // A fresh profile keeps state from other runs out of the result. The directory has to outlive
    // the browser, which it does because the child is waited for before this function returns.
    test::TempDir profile;
    std::vector<std::string> args = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile.File("profile")};
    if (geteuid() == 0) args.push_back("--no-sandbox"); // Chromium's sandbox refuses to run as root
    args.push_back("--dump-dom");
    args.push_back(url);
    int out[2];
    if (pipe(out) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        std::freopen("/dev/null", "w", stderr);
        close(out[0]);
        // A pending alarm survives exec, so a browser that hangs is killed by SIGALRM after 60
        // seconds. The caller then gets an empty string, since the child did not exit normally.
        alarm(60);
        // The pointers refer to the strings in `args`, which stay unchanged until exec, and execvp
        // needs the closing null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // This is reached only if exec fails. _exit skips the exit handlers and destructors copied
        // from the test process, such as the removal of the profile directory.
        _exit(127);
    }
    // The parent must close its copy of the write end, or read would never report the end of the
    // output.
    close(out[1]);
    std::string dom;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) dom.append(buffer, static_cast<std::size_t>(n));
    // The output is read to its end before the child is waited for. The other way round, a DOM
    // larger than the pipe's buffer would leave the child stuck writing and the parent stuck
    // waiting.
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? dom : std::string();
}

/// Text of serialised DOM with its character references resolved.
std::string Unescape(std::string text) {
    // The ampersand comes last so that nothing is resolved twice: "&amp;lt;" becomes "&lt;" and
    // not "<".
    const std::vector<std::pair<std::string, std::string>> references = {{"&lt;", "<"},  {"&gt;", ">"},        {"&quot;", "\""},
                                                                         {"&#39;", "'"}, {"&nbsp;", "\u00A0"}, {"&amp;", "&"}};
    for (const auto& [reference, character] : references) {
        // The search goes on behind the character just inserted, so "&amp;amp;" gives "&amp;" and
        // stops there.
        for (std::size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + character.size())) {
            text.replace(at, reference.size(), character);
        }
    }
    return text;
}

struct Row {
    std::string rank;
    std::string name;
    std::string time;
    std::string date;
};

std::vector<Row> BoardRows(const std::string& dom) {
    std::vector<Row> rows;
    // A cell matches only if it holds no "<". A name that had become an element would make its row
    // drop out, and the row count would then fail.
    const std::regex row(
        R"re(<tr><td class="rank">([^<]*)</td><td class="name">([^<]*)</td><td class="time">([^<]*)</td><td class="date">([^<]*)</td></tr>)re");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator(); ++it) {
        rows.push_back({(*it)[1], Unescape((*it)[2]), (*it)[3], (*it)[4]});
    }
    return rows;
}

TEST(BoardPageTest, ABrowserShowsTheBoardsAndTheirRunsWithNamesAsText) {
    ASSERT_EQ(std::system("command -v chromium >/dev/null"), 0) << "chromium is not installed: run scripts/install-deps (package chromium)";
    // The clock is set by the test, in milliseconds since the epoch, so that every run carries the
    // one date expected below.
    auto clock = std::make_shared<std::atomic<std::int64_t>>(1'766'000'000'000); // 2025-12-17
    test::BoardTestServer board(clock);
    board.Start();
    httplib::Client client("127.0.0.1", board.Port());
    struct Run {
        std::string name;
        int score;
        std::string time;
    };
    // Scores are negated hundredths of a second: -8345 is 83.45 s, shown as 1:23.45. Minutes do
    // not turn into hours, so -360000 is shown as 60:00.00.
    const std::vector<Run> runs = {
        {"<script>document.title='owned'</script>", -5999, "0:59.99"},
        {"Игрок номер один", -8345, "1:23.45"},
        {"  spaced  out  ", -12000, "2:00.00"},
        {"Tom & \"Jerry\" 'T'", -360000, "60:00.00"},
        {"<b>bold</b> &amp;", -6000, "1:00.00"},
    };
    for (const Run& r : runs) {
        // Each run gets a guid of its own, so it counts as another player's and has its own row.
        httplib::MultipartFormDataItems form = {{"publicKey", kKey, "", ""},
                                                {"username", r.name, "", ""},
                                                {"score", std::to_string(r.score), "", ""},
                                                {"userGuid", client.Get("/authorize")->body, "", ""}};
        ASSERT_EQ(client.Post("/entry/upload", form)->status, 200) << r.name;
    }
    // A second board lets the index page be checked for listing more than one.
    httplib::MultipartFormDataItems other = {{"publicKey", std::string(64, 'f'), "", ""},
                                             {"username", "Solo", "", ""},
                                             {"score", "-100", "", ""},
                                             {"userGuid", client.Get("/authorize")->body, "", ""}};
    ASSERT_EQ(client.Post("/entry/upload", other)->status, 200);

    const std::string index = DumpDom(board.BaseAddress() + "/");
    ASSERT_FALSE(index.empty()) << "chromium did not load " << board.BaseAddress() << "/";
    EXPECT_NE(index.find("<a href=\"/board/" + kKey + "\">"), std::string::npos) << index;
    EXPECT_NE(index.find("<a href=\"/board/" + std::string(64, 'f') + "\">"), std::string::npos) << index;
    EXPECT_NE(index.find("&lt;script&gt;document.title='owned'&lt;/script&gt;"), std::string::npos)
        << "each board's best run is listed, its name as text";

    const std::string page = DumpDom(board.BaseAddress() + "/board/" + kKey);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.find("<script"), std::string::npos) << "a name never becomes an element";
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("owned</title>"), std::string::npos) << "no script ran";
    // From best to worst the scores are -5999, -6000, -8345, -12000 and -360000, which is upload
    // order 0, 4, 1, 2, 3.
    const std::vector<std::string> order = {runs[0].name, runs[4].name, runs[1].name, runs[2].name, runs[3].name};
    const std::vector<std::string> times = {"0:59.99", "1:00.00", "1:23.45", "2:00.00", "60:00.00"};
    const std::vector<Row> rows = BoardRows(page);
    ASSERT_EQ(rows.size(), order.size()) << page;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(rows[i].rank, std::to_string(i + 1));
        // The comparison also covers the doubled and outer spaces of the third run, which have to
        // survive unchanged.
        EXPECT_EQ(rows[i].name, order[i]) << "byte for byte";
        EXPECT_EQ(rows[i].time, times[i]);
        EXPECT_EQ(rows[i].date, "2025-12-17");
    }
}

TEST(BoardPageTest, BoardPagesArePagedAndRefuseBadAddresses) {
    test::BoardTestServer board;
    board.Start();
    for (int i = 0; i < 60; ++i) {
        // Writing through the store avoids 60 HTTP uploads. Scores fall by one each time, so entry
        // i has rank i + 1.
        board.Store().Upload(kKey, board.Store().IssueUserGuid(), "p" + std::to_string(i), -100 - i, "");
    }
    httplib::Client client("127.0.0.1", board.Port());
    struct Case {
        const char* name;
        std::string path;
        int status;
        std::string fragment;
        int firstRank;
        std::size_t rows;
    };
    // With 50 rows to a page, 60 runs leave ranks 51 to 60 for page two. A page past the end is a
    // valid empty page with status 200, while page zero is refused with 400. The bad key is one
    // character short.
    const std::vector<Case> cases = {
        {"first page", "/board/" + kKey, 200, "?page=2\">More runs</a>", 1, 50},
        {"second page", "/board/" + kKey + "?page=2", 200, "?page=1\">Better runs</a>", 51, 10},
        {"past the end", "/board/" + kKey + "?page=9", 200, "No runs on this page", 0, 0},
        {"page zero", "/board/" + kKey + "?page=0", 400, "page: expected a whole number", 0, 0},
        {"not a key", "/board/" + kKey.substr(1), 404, "no such board", 0, 0},
        {"list after a key that is not one", "/?after=x", 400, "after:", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = client.Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_NE(res->body.find(c.fragment), std::string::npos) << res->body;
        // Refusals are checked for status and message only; the headers and rows below belong to
        // real pages.
        if (c.status != 200) continue;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(res->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
        const auto rows = BoardRows(res->body);
        ASSERT_EQ(rows.size(), c.rows);
        // The page past the end has no first row to look at.
        if (!rows.empty()) {
            EXPECT_EQ(rows.front().rank, std::to_string(c.firstRank));
        }
    }
}

} // namespace
} // namespace rk
