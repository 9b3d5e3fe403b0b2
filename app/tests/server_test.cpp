/*
 * Runs the HTTP server end to end over real loopback connections, one raw request per connection.
 * A shared fixture builds a temporary web folder, with files, refused names, targets one level
 * above it and symbolic links, and starts one server over it for all table cases and fixture
 * tests. Each table case checks the status, the reason, the type and the body, and that
 * Content-Length matches the body and the fixed security headers are present. Other tests cover
 * header order, HEAD, conditional GET, files that change while being served, stalled clients,
 * running out of descriptors, the owner check and shutdown. Teardown stops the server, waits for
 * the descriptor count to return to where it started, and only then removes the folder.
 */
#include "http/server.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "http/serving_rules.h"
#include "platform/files.h"
#include "support.h"
#include "text/http_date.h"

namespace verhulzen {
namespace {

namespace fs = std::filesystem;
using testing::raw_request;
using testing::RawAnswer;

// Served as index.html; its 39 bytes are also the size the curl test expects for "/".
const std::string kIndex = "<!doctype html><title>Verhulzen</title>";

#ifdef _WIN32
// Wine drops a connection from its TCP table once the client has closed its sending
// side, as raw_request does, so that no process can be found for it there: the
// owner check has tests of its own, and here every connection counts as ours.
bool any_user(std::intptr_t /*socket*/) { return true; }
constexpr OwnUserCheck kFromOwnUser = any_user;
#else
// Passed to start_server to decide per connection whether it comes from a process of this user.
constexpr OwnUserCheck kFromOwnUser = platform::peer_is_own_user;
#endif

// All members are static so that one server and one folder serve the whole suite, including the
// parameterized subclass Answers.
class ServerTest : public ::testing::Test {
 protected:
  static std::unique_ptr<testing::TempDir> dir_;
  static std::unique_ptr<Server> server_;
  // Open descriptors before the suite starts, so that teardown can wait until every descriptor the
  // server opened is closed again.
  static int descriptors_;

  static void SetUpTestSuite() {
    // Counted before the folder and the server exist, so the baseline holds none of theirs.
    descriptors_ = testing::open_descriptors();
    dir_ = std::make_unique<testing::TempDir>();
    const auto& d = *dir_;
    d.write("web/index.html", kIndex);
    d.write("web/app.js", "console.log(1);");
    // Capital suffix, to show that suffix matching ignores case.
    d.write("web/MODULE.JS", "export {};");
    d.write("web/fonts/inter.woff2", "wOF2");
    d.write("web/tessdata/nld.traineddata.gz", "gz");
    d.write("web/ocr/core.wasm.js", "core");
    d.write("web/vendor/lib.js", "lib");
    d.write("web/noext", "n");
    d.write("web/a b.txt", "spatie");
    d.write(fs::path(u8"web/\u00eb.txt"), "trema");  // the name in UTF-8 on every platform
    // Files inside the web folder that rules refuse, so a 404 for them comes from a rule and not
    // from absence.
    d.write("web/ONDERZOEK.md", "notes");
    d.write("web/tool.PY", "print()");
    d.write("web/.htaccess", "deny");
    // One level above the web folder: the targets of the escape attempts in the Refused table.
    d.write("geheim.txt", "geheim");
    d.write("verhulzen_app.py", "source");
#ifndef _WIN32  // making links takes a right that a Windows user may not have
    // link-out and link-file lead outside the web folder and link-in stays inside; only link-in
    // may be served.
    fs::create_directory_symlink(d.path(), d.path() / "web" / "link-out");
    fs::create_symlink("../geheim.txt", d.path() / "web" / "link-file.txt");
    fs::create_symlink("index.html", d.path() / "web" / "link-in.html");
#endif
    Config config;
    config.WEB_DIR = d.path() / "web";
    // Only the server is kept from what start_server returns; the port is read later through
    // server_->port().
    server_ = std::move(start_server(config, {}, kFromOwnUser).server);
  }
  static void TearDownTestSuite() {
    // The server goes first so its sockets close before the count is awaited, and the folder goes
    // last because the server serves from it.
    server_.reset();
    testing::wait_for_descriptors(descriptors_);
    dir_.reset();
  }

  // Each call opens a fresh connection to the shared server.
  static RawAnswer send(std::string_view request) { return raw_request(server_->port(), request); }
};

std::unique_ptr<testing::TempDir> ServerTest::dir_;
std::unique_ptr<Server> ServerTest::server_;
int ServerTest::descriptors_ = 0;

std::string get(std::string_view target, std::string_view headers = "Host: 127.0.0.1:8000\r\n",
                std::string_view method = "GET") {
  return std::string(method) + " " + std::string(target) + " HTTP/1.0\r\n" + std::string(headers) +
         "\r\n";
}

// Held for every answer, errors included: the same five security headers, the Server value and an
// HTTP/1.0 status line.
void expect_security_headers(const RawAnswer& answer) {
  EXPECT_EQ(answer.header("Content-Security-Policy"), std::string(CSP));
  EXPECT_EQ(answer.header("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(answer.header("Cache-Control"), "no-store");
  EXPECT_EQ(answer.header("Cross-Origin-Resource-Policy"), "same-origin");
  EXPECT_EQ(answer.header("Server"), "DrovelVerhulzen ");
  EXPECT_TRUE(answer.status_line.starts_with("HTTP/1.0 ")) << answer.status_line;
}

// One table row; name becomes the test name through PrintTo and the name generator, and an empty
// reason, type or body skips that check.
struct RawCase {
  const char* name;
  std::string request;
  int code;
  std::string reason;  // checked when not empty
  std::string type;    // checked when not empty
  std::string body;    // checked when not empty
};

// Lets googletest show a case by its name instead of dumping its bytes.
void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class Answers : public ServerTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(Answers, AsTheTableSays) {
  const RawCase& c = GetParam();
  const RawAnswer answer = send(c.request);
  EXPECT_EQ(answer.code(), c.code) << answer.status_line;
  if (!c.reason.empty()) {
    EXPECT_EQ(answer.reason(), c.reason);
  }
  if (!c.type.empty()) {
    EXPECT_EQ(answer.header("Content-Type"), c.type);
  }
  if (!c.body.empty()) {
    EXPECT_EQ(answer.body, c.body);
  }
  // Checked for every case, errors too: the declared length equals the bytes actually received.
  EXPECT_EQ(answer.header("Content-Length"), std::to_string(answer.body.size()));
  expect_security_headers(answer);
}

const std::string kHtml = "text/html; charset=utf-8";
const std::string kJs = "text/javascript; charset=utf-8";
const std::string kBinary = "application/octet-stream";
// Error pages spell their type without the blank after the semicolon, unlike file answers.
const std::string kErrorType = "text/html;charset=utf-8";

// Gives exactly count header lines, Host plus count − 1 X-lines; with_headers(101) is Host
// followed by X-1 to X-100.
std::string with_headers(int count) {
  std::string headers = "Host: localhost\r\n";
  for (int i = 1; i < count; ++i) headers += "X-" + std::to_string(i) + ": v\r\n";
  return headers;
}

// Query and fragment are ignored, suffixes match in any case, and targets are percent-decoded. A
// folder gets "Not Found", while a missing file, or a file asked for as a folder, gets "File not
// found".
INSTANTIATE_TEST_SUITE_P(
    Static, Answers,
    ::testing::Values(
        RawCase{"Root", get("/"), 200, "OK", kHtml, kIndex},
        RawCase{"RootWithQuery", get("/?dossier=1#x"), 200, "OK", kHtml, kIndex},
        RawCase{"IndexPage", get("/index.html"), 200, "OK", kHtml, kIndex},
        RawCase{"ScriptWithQuery", get("/app.js?v=3"), 200, "OK", kJs, "console.log(1);"},
        RawCase{"SuffixInCapitals", get("/MODULE.JS"), 200, "OK", kJs, ""},
        RawCase{"Font", get("/fonts/inter.woff2"), 200, "OK", "font/woff2", "wOF2"},
        RawCase{"CompressedTrainedData", get("/tessdata/nld.traineddata.gz"), 200, "OK", kBinary,
                ""},
        RawCase{"OcrCore", get("/ocr/core.wasm.js"), 200, "OK", kJs, "core"},
        RawCase{"NoSuffix", get("/noext"), 200, "OK", kBinary, "n"},
        RawCase{"EncodedBlank", get("/a%20b.txt"), 200, "OK", "text/plain; charset=utf-8",
                "spatie"},
        RawCase{"EncodedUtf8", get("/%C3%AB.txt"), 200, "OK", "", "trema"},
        RawCase{"LeadingSlashesCollapse", get("//index.html"), 200, "OK", kHtml, kIndex},
        RawCase{"FolderWithSlash", get("/vendor/"), 404, "Not Found", kErrorType, ""},
        RawCase{"FolderWithoutSlash", get("/vendor"), 404, "Not Found", kErrorType, ""},
        RawCase{"MissingFile", get("/nope.js"), 404, "File not found", kErrorType, ""},
        RawCase{"FileWithSlash", get("/app.js/"), 404, "File not found", kErrorType, ""},
        RawCase{"LinkWithinTheFolder", get("/link-in.html"), 200, "OK", kHtml, kIndex}),
    [](const auto& test) { return test.param.name; });

// "Not Found" is a refusal; "File not found" means the path was looked for under the
// web folder and not found there.
INSTANTIATE_TEST_SUITE_P(
    Refused, Answers,
    ::testing::Values(
        RawCase{"Markdown", get("/ONDERZOEK.md"), 404, "Not Found", "", ""},
        RawCase{"PythonInCapitals", get("/tool.PY"), 404, "Not Found", "", ""},
        RawCase{"Htaccess", get("/.htaccess"), 404, "Not Found", "", ""},
        RawCase{"EncodedName", get("/ONDERZOEK%2Emd"), 404, "Not Found", "", ""},
        RawCase{"TrailingDot", get("/ONDERZOEK.md."), 404, "Not Found", "", ""},
        RawCase{"TrailingBlank", get("/ONDERZOEK.md%20"), 404, "Not Found", "", ""},
        RawCase{"ParentThenPython", get("/../verhulzen_app.py"), 404, "Not Found", "", ""},
        RawCase{"Parent", get("/../geheim.txt"), 404, "File not found", "", ""},
        RawCase{"ParentAfterFolder", get("/vendor/../../geheim.txt"), 404, "File not found", "",
                ""},
        RawCase{"EncodedDots", get("/%2e%2e/%2E%2E/geheim.txt"), 404, "File not found", "", ""},
        RawCase{"EncodedSlash", get("/..%2f..%2fgeheim.txt"), 404, "File not found", "", ""},
        RawCase{"Backslash", get("/..\\geheim.txt"), 404, "Not Found", "", ""},
        RawCase{"EncodedBackslash", get("/%2e%2e%5cgeheim.txt"), 404, "Not Found", "", ""},
        RawCase{"OverlongDots", get("/%C0%AE%C0%AE/geheim.txt"), 404, "File not found", "", ""},
        RawCase{"OverlongSlash", get("/..%C0%AFgeheim.txt"), 404, "File not found", "", ""},
        RawCase{"NulBeforeSuffix", get("/index.html%00.js"), 404, "Not Found", "", ""},
        RawCase{"DriveLetter", get("/C:/geheim.txt"), 404, "File not found", "", ""},
        RawCase{"LinkToAFolderOutside", get("/link-out/geheim.txt"), 404, "Not Found", "", ""},
        RawCase{"LinkToAFileOutside", get("/link-file.txt"), 404, "Not Found", "", ""}),
    [](const auto& test) { return test.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Host, Answers,
    ::testing::Values(
        RawCase{"LocalhostWithPort", get("/", "Host: localhost:51234\r\n"), 200, "OK", "", kIndex},
        RawCase{"AddressWithoutPort", get("/", "Host: 127.0.0.1\r\n"), 200, "OK", "", kIndex},
        RawCase{"FirstHostCounts", get("/", "Host: localhost\r\nHost: evil\r\n"), 200, "OK", "",
                ""},
        RawCase{"NameInCapitals", get("/", "Host: LOCALHOST:80\r\n"), 404, "Not Found", "", ""},
        RawCase{"Ipv6Loopback", get("/", "Host: [::1]:80\r\n"), 404, "Not Found", "", ""},
        RawCase{"OtherName", get("/", "Host: localhost.evil.nl\r\n"), 404, "Not Found", "", ""},
        RawCase{"AddressAsSubdomain", get("/", "Host: 127.0.0.1.evil.example\r\n"), 404,
                "Not Found", "", ""},
        RawCase{"UserInfoBeforeAnotherHost", get("/", "Host: localhost:1@evil\r\n"), 404,
                "Not Found", "", ""},
        RawCase{"Empty", get("/", "Host: \r\n"), 404, "Not Found", "", ""},
        RawCase{"Missing", get("/", ""), 404, "Not Found", "", ""},
        RawCase{"MissingForAFile", get("/app.js", ""), 404, "Not Found", "", ""}),
    [](const auto& test) { return test.param.name; });

// The method, the shape of the request line, the version, the line and header limits (100 headers
// pass, 101 do not), and an HTTP/1.1 request still answered in HTTP/1.0.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Answers,
    ::testing::Values(
        RawCase{"Put", get("/", "Host: localhost\r\n", "PUT"), 501, "Unsupported method ('PUT')",
                kErrorType, ""},
        RawCase{"Delete", get("/app.js", "Host: localhost\r\n", "DELETE"), 501, "", "", ""},
        RawCase{"MethodInLowerCase", get("/", "Host: localhost\r\n", "get"), 501, "", "", ""},
        RawCase{"NoVersion", "GET /\r\n\r\n", 400, "Bad request syntax ('GET /')", kErrorType, ""},
        RawCase{"FourWords", "GET / x HTTP/1.0\r\n\r\n", 400,
                "Bad request syntax ('GET / x HTTP/1.0')", "", ""},
        RawCase{"OtherProtocol", "GET / FTP/1.0\r\n\r\n", 400, "Bad request version ('FTP/1.0')",
                "", ""},
        // What the request line quotes in the reason phrase cannot break the status line.
        RawCase{"ControlCharactersQuoted", "GET /\x01\\ x\ry HTTP/1.0\r\n\r\n", 400,
                R"(Bad request syntax ('GET /\x01\\ x\ry HTTP/1.0'))", "", ""},
        RawCase{"ControlCharacterInVersion", "GET / HTTP/1.\x7f\r\n\r\n", 400,
                R"(Bad request version ('HTTP/1.\x7f'))", "", ""},
        RawCase{"ControlCharacterInMethod", "G\x1bT / HTTP/1.0\r\nHost: localhost\r\n\r\n", 501,
                R"(Unsupported method ('G\x1bT'))", "", ""},
        RawCase{"OneNumber", "GET / HTTP/1\r\n\r\n", 400, "Bad request version ('HTTP/1')", "", ""},
        RawCase{"LetterInVersion", "GET / HTTP/1.x\r\n\r\n", 400, "", "", ""},
        RawCase{"Version2", "GET / HTTP/2.0\r\n\r\n", 505, "Invalid HTTP version (2.0)", "", ""},
        RawCase{"Version10", "GET / HTTP/10.1\r\n\r\n", 505, "", "", ""},
        RawCase{"LongRequestLine", get("/" + std::string(70000, 'a')), 414, "Request-URI Too Long",
                "", ""},
        RawCase{"LongHeader", get("/", "Host: localhost\r\nX: " + std::string(70000, 'a') + "\r\n"),
                431, "Line too long", "", ""},
        RawCase{"HundredHeaders", get("/", with_headers(100)), 200, "OK", "", kIndex},
        RawCase{"HundredAndOneHeaders", get("/", with_headers(101)), 431, "Too many headers", "",
                ""},
        RawCase{"KeepAliveAskedFor",
                "GET / HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\n\r\n", 200, "OK",
                kHtml, kIndex}),
    [](const auto& test) { return test.param.name; });

// Error answers close the connection and put both the code and its explanation in the body.
TEST_F(ServerTest, TheErrorDocumentNamesTheCodeAndItsMeaning) {
  // Yields 404 for a missing file, the same as /nope.js.
  const RawAnswer answer = send(get("/nope<b>.js"));
  EXPECT_EQ(answer.header("Connection"), "close");
  EXPECT_NE(answer.body.find("404"), std::string::npos);
  EXPECT_NE(answer.body.find("Nothing matches the given URI"), std::string::npos);
}

// The names are compared as exact lists in wire order, so both their order and their spelling
// count: file answers write "Content-type", error answers "Content-Type" and add Connection.
TEST_F(ServerTest, HeadersComeInTheirOrderAndSpelling) {
  const auto names = [](const RawAnswer& answer) {
    std::vector<std::string> result;
    for (const auto& [name, value] : answer.headers) result.push_back(name);
    return result;
  };
  const std::vector<std::string> security = {"Content-Security-Policy", "Referrer-Policy",
                                             "X-Content-Type-Options", "Cache-Control",
                                             "Cross-Origin-Resource-Policy"};
  std::vector<std::string> file = {"Server", "Date", "Content-type", "Content-Length",
                                   "Last-Modified"};
  file.insert(file.end(), security.begin(), security.end());
  std::vector<std::string> error = {"Server", "Date", "Connection", "Content-Type",
                                    "Content-Length"};
  error.insert(error.end(), security.begin(), security.end());
  EXPECT_EQ(names(send(get("/app.js"))), file);
  EXPECT_EQ(names(send(get("/nope.js"))), error);
}

// For each request, including a 404 folder, a missing file, too many headers and an overlong
// header, HEAD must match GET in status, type and length but carry no body.
TEST_F(ServerTest, HeadGivesTheHeadOfGetWithoutBody) {
  const std::pair<std::string, std::string> requests[] = {
      {"/", "Host: localhost\r\n"},
      {"/vendor/", "Host: localhost\r\n"},
      {"/nope.js", "Host: localhost\r\n"},
      {"/", with_headers(101)},
      {"/", "Host: localhost\r\nX: " + std::string(70000, 'a') + "\r\n"},
  };
  for (const auto& [target, headers] : requests) {
    const RawAnswer got = send(get(target, headers));
    const RawAnswer head = send(get(target, headers, "HEAD"));
    EXPECT_EQ(head.status_line, got.status_line) << target;
    EXPECT_EQ(head.header("Content-Type"), got.header("Content-Type")) << target;
    EXPECT_EQ(head.header("Content-Length"), got.header("Content-Length")) << target;
    EXPECT_EQ(head.body, "") << got.status_line;
    expect_security_headers(head);
  }
  // Refused for its version, a HEAD still gets no body.
  for (const std::string version : {"HTTP/2.0", "HTTP/1.x", "FTP/1.0"}) {
    // No Host line is needed: these are refused on the request line alone.
    const RawAnswer got = send("GET / " + version + "\r\n\r\n");
    const RawAnswer head = send("HEAD / " + version + "\r\n\r\n");
    EXPECT_EQ(head.status_line, got.status_line) << version;
    EXPECT_EQ(head.header("Content-Length"), got.header("Content-Length")) << version;
    // Makes sure GET does carry a body, so that the empty HEAD body shows a real difference.
    EXPECT_NE(got.body, "") << version;
    EXPECT_EQ(head.body, "") << version;
  }
}

// As `make run` serves the built web folder through a link to it.
TEST(ServerLinks, TheWebFolderMayItselfBeALink) {
  // A server of its own, since its web folder is a link rather than the shared folder.
  testing::TempDir dir;
  dir.write("web/index.html", kIndex);
  fs::create_directory_symlink(dir.path() / "web", dir.path() / "link");
  Config config;
  config.WEB_DIR = dir.path() / "link";
  auto [server, port] = start_server(config);
  EXPECT_EQ(raw_request(port, get("/")).body, kIndex);
}

// Conditional GET: 304 for a date at or after Last-Modified, given in GMT or as +0000; 200 for an
// earlier date, an offset of +0100, an unreadable date, or when If-None-Match is also sent.
TEST_F(ServerTest, AnswersNotModifiedOnlyForADateInGmtOrWithoutZone) {
  const fs::path file = dir_->path() / "web" / "app.js";
  // Moving the file 48 hours back keeps every date tried here, up to 60 seconds after
  // Last-Modified, in the past.
  const auto modified = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(file, modified);
  const RawAnswer first = send(get("/app.js"));
  const std::string last_modified = first.header("Last-Modified").value();
  // Reads the server's own date back into seconds so that neighbouring dates can be written in the
  // same format; earlier lies one second before it.
  const double seconds = parse_mail_date(last_modified)->epoch_seconds();
  const std::string earlier = format_http_date(seconds - 1);

  struct Case {
    std::string headers;
    int code;
  };
  for (const Case& c : {
           Case{"If-Modified-Since: " + last_modified + "\r\n", 304},
           Case{"If-Modified-Since: " + format_http_date(seconds + 60) + "\r\n", 304},
           Case{"If-Modified-Since: " + earlier + "\r\n", 200},
           Case{"If-Modified-Since: " + last_modified.substr(0, 25) + " +0000\r\n", 304},
           Case{"If-Modified-Since: " + last_modified.substr(0, 25) + " +0100\r\n", 200},
           Case{"If-Modified-Since: " + last_modified + "\r\nIf-None-Match: \"x\"\r\n", 200},
           Case{"If-Modified-Since: gisteren\r\n", 200},
       }) {
    const RawAnswer answer = send(get("/app.js", "Host: localhost\r\n" + c.headers));
    EXPECT_EQ(answer.code(), c.code) << c.headers;
    expect_security_headers(answer);
    if (c.code == 304) {
      EXPECT_EQ(answer.body, "");
    }
  }
}

// An empty request whose client closes its sending side gets no status line at all.
TEST_F(ServerTest, ConnectionWithoutRequestGetsNoAnswer) { EXPECT_EQ(send("").status_line, ""); }

// curl prints code, type and bytes downloaded: 39 for kIndex, 15 for "console.log(1);" and 4 for
// "wOF2". The 404 case checks only code and type, and starts_with allows anything that follows.
TEST_F(ServerTest, OrdinaryRequestsThroughCurl) {
  struct Case {
    std::string target;
    std::string result;
  };
  for (const Case& c : {Case{"/", "200 text/html; charset=utf-8 39"},
                        Case{"/app.js?v=1", "200 text/javascript; charset=utf-8 15"},
                        Case{"/fonts/inter.woff2", "200 font/woff2 4"},
                        Case{"/nope", "404 text/html;charset=utf-8"}}) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server_->port()) + c.target;
    const std::string result = testing::run_command(
        "curl -s -o /dev/null --noproxy '*' -w '%{http_code} %{content_type} %{size_download}' '" +
        url + "'");
    EXPECT_TRUE(result.starts_with(c.result)) << c.target << ": " << result;
  }
}

// A client that sends half a request line does not stop another connection from being answered in
// the meantime.
TEST_F(ServerTest, AStalledClientHoldsOnlyItsOwnConnection) {
  asio::io_context context;
  asio::ip::tcp::socket stalled(context);
  stalled.connect({asio::ip::make_address_v4("127.0.0.1"), server_->port()});
  asio::write(stalled, asio::buffer(std::string_view("GET / HT")));
  EXPECT_EQ(send(get("/")).code(), 200);

  // The stalled request is still served once it goes on.
  asio::write(stalled, asio::buffer(std::string_view("TP/1.0\r\nHost: localhost\r\n\r\n")));
  // The request is already complete; closing the sending side lets read_until_closed collect the
  // answer until the server closes.
  stalled.shutdown(asio::ip::tcp::socket::shutdown_send);
  const std::string received = testing::read_until_closed(stalled);
  EXPECT_TRUE(received.starts_with("HTTP/1.0 200 OK\r\n")) << received;
}

// Runs `change` over and over while the file is requested; every answer must be a
// whole one: the file as it was when opened, or "File not found".
void expect_whole_answers(const std::function<void()>& change,
                          const std::function<RawAnswer()>& request) {
  // The atomic flag stops the changer thread after the 100 requests; join waits for its last
  // change to finish.
  std::atomic<bool> done{false};
  std::thread changer([&] {
    while (!done) change();
  });
  for (int i = 0; i < 100; ++i) {
    const RawAnswer answer = request();
    // A 200 must be complete, with a body as long as it claims; anything else must be the
    // missing-file answer, never a cut-off body.
    if (answer.code() == 200) {
      EXPECT_EQ(answer.header("Content-Length"), std::to_string(answer.body.size()));
    } else {
      EXPECT_EQ(answer.reason(), "File not found");
    }
  }
  done = true;
  changer.join();
}

// The file keeps switching between 200000 bytes and being absent, while the requests run.
TEST_F(ServerTest, AFileThatComesAndGoesIsServedWholeOrNotAtAll) {
  const fs::path file = dir_->path() / "web" / "wisselend.txt";
  const std::string content(200000, 'v');
  expect_whole_answers(
      [&] {
        // Writes the whole content and then removes the file, ignoring a failed removal.
        platform::replace_file(file, content);
        std::error_code ignored;
        fs::remove(file, ignored);
      },
      [] { return send(get("/wisselend.txt")); });
}

// Appends 4096-byte blocks up to 2 << 20, that is 2097152 bytes, and leaves the file alone after
// that; each answer's Content-Length must still equal what it sent.
TEST_F(ServerTest, AGrowingFileIsSentUpToItsLengthWhenOpened) {
  const fs::path file = dir_->path() / "web" / "groeiend.txt";
  dir_->write("web/groeiend.txt", "begin");
  std::ofstream out(file, std::ios::app | std::ios::binary);
  const std::string block(4096, 'g');
  std::size_t written = 0;
  expect_whole_answers(
      [&] {
        if (written < (std::size_t{2} << 20)) {
          out << block << std::flush;
          written += block.size();
        }
      },
      [] { return send(get("/groeiend.txt")); });
}

// Windows destroys even a moved-from socket through its context's service, under that
// service's lock: a connection handed on keeps the context alive in both places.
TEST(ConnectionHandOver, EveryMovedFromPartKeepsTheContextAlive) {
  // Accepted shares ownership of the context. Once the local pointer is gone, moving out of handed
  // and destroying the copy must leave the context alive, because the moved-from value still holds
  // it; only resetting handed releases the last owner.
  auto context = std::make_shared<asio::io_context>();
  const std::weak_ptr<asio::io_context> watched = context;
  std::optional<Accepted> handed(Accepted{context, asio::ip::tcp::socket(*context), "", false});
  context.reset();
  { const Accepted served = std::move(*handed); }
  EXPECT_FALSE(watched.expired());
  handed.reset();
  EXPECT_TRUE(watched.expired());
}

#ifndef _WIN32
// Every connection costs descriptors; when they run out, the server waits for
// some to come free instead of ending the program.
TEST(ServerLimits, RunningOutOfDescriptorsPausesAccepting) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' own checks need descriptors too";
#endif
  testing::TempDir dir;
  dir.write("index.html", kIndex);
  Config config;
  config.WEB_DIR = dir.path();
  // A server in this process, so the lowered limit applies to its descriptors too.
  auto [server, port] = start_server(config);

  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // dup(0) returns the lowest free descriptor number, which is closed again at once; the limit is
  // then set to leave room for only 24 more descriptors.
  const int lowest_free = dup(0);
  close(lowest_free);
  const rlimit lowered{static_cast<rlim_t>(lowest_free + 24), limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  asio::io_context context;
  std::vector<asio::ip::tcp::socket> held;
  // Each connection uses a client socket here and an accepted one in the server, so the 24
  // attempts exhaust the limit; attempts that fail are simply dropped.
  for (int i = 0; i < 24; ++i) {
    asio::ip::tcp::socket socket(context);
    std::error_code error;
    socket.connect({asio::ip::make_address_v4("127.0.0.1"), port}, error);
    if (!error) held.push_back(std::move(socket));
  }
  // Gives the server time to run into the limit while accepting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The limit is restored before the held connections close, so a request that succeeds afterwards
  // shows that accepting resumed.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  held.clear();

  EXPECT_EQ(raw_request(port, get("/")).code(), 200);
}
#endif

// A connection that no process of this user makes: refused before anything is read.
TEST(ServerOwnUser, AnotherUsersRequestGets403AndChangesNothing) {
  testing::TempDir dir;
  dir.write("web/index.html", kIndex);
  Config config;
  config.WEB_DIR = dir.path() / "web";
  config.DATA_DIR = dir.path() / "data";
  config.KANTOORLIJST = config.DATA_DIR / "kantoorlijst.txt";
  // An owner check that refuses every connection.
  auto [server, port] = start_server(config, {}, [](std::intptr_t) { return false; });
  const std::string lijst = "Jansen\n";
  // A page request and a POST with a body both get 403.
  for (const std::string& request :
       {get("/"), "POST /kantoorlijst HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " +
                      std::to_string(lijst.size()) + "\r\n\r\n" + lijst}) {
    const RawAnswer answer = raw_request(port, request);
    EXPECT_EQ(answer.code(), 403) << request;
    expect_security_headers(answer);
  }
  // The data folder never being created shows that the POST changed nothing.
  EXPECT_FALSE(fs::exists(config.DATA_DIR));
}

TEST(ServerShutdown, StopsAcceptingAndReturns) {
  testing::TempDir dir;
  Config config;
  config.WEB_DIR = dir.path();
  auto [server, port] = start_server(config);
  EXPECT_EQ(server->port(), port);
  // After shutdown a new connection to the same port must fail.
  server->shutdown();
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  std::error_code error;
  socket.connect({asio::ip::make_address_v4("127.0.0.1"), port}, error);
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace verhulzen
