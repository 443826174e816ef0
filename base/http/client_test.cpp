// The client and the curl transport over real sockets, against small
// cpp-httplib servers on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "base/http/http.h"
#include "base/http/testcert.h"
#include "base/http/testserver.h"

namespace base::http {
namespace {

using namespace std::chrono_literals;

// A cpp-httplib server on 127.0.0.1 and a port of its own. Slow handlers
// wait on Sleep(), which ends early when the server stops.
class TestServer {
 public:
  // Takes over a ready server, which is how the TLS tests pass in their own; without an argument
  // it makes a plain HTTP one. The port is known after Start(), so build URLs after that.
  explicit TestServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : runner_(std::move(server)) {
    // Lets one connection carry many requests. The busiest test here sends 8 * 40 = 320, so even a
    // single shared connection stays below the cap and the server does not end it in the middle of
    // a test.
    runner_.Server().set_keep_alive_max_count(1000);
    runner_.Server().set_tcp_nodelay(true);
    // cpp-httplib keeps a worker on a connection for as long as it stays open, so idle pooled
    // connections occupy workers too. 32 leaves room for the eight parallel clients besides
    // handlers held in Sleep(). The server takes ownership of the returned queue.
    runner_.Server().new_task_queue = [] { return new httplib::ThreadPool(32); };
  }
  // Members are destroyed in reverse order, so mu_ and cv_ would go before runner_. Stopping here
  // first ends the server while a handler in Sleep() can still use both.
  ~TestServer() { Stop(); }

  httplib::Server& operator*() { return runner_.Server(); }
  httplib::Server* operator->() { return &runner_.Server(); }

  // Returns void because a fatal gtest assertion needs that. A failed one leaves only this
  // function, so the calling test carries on with its failure recorded.
  void Start() {
    auto ok = runner_.Start();
    ASSERT_TRUE(ok) << ok.error().Text();
  }
  void Stop() {
    {
      // The flag is set and the sleepers are woken before the runner stops; in the other order,
      // stopping could have to wait for a handler that sleeps up to 30 s. The flag is not reset,
      // so a later Sleep() returns at once.
      std::lock_guard lock(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
    runner_.Stop();
  }
  void Sleep(std::chrono::milliseconds d) {
    std::unique_lock lock(mu_);
    // The predicate is tested before waiting and after each wakeup, so a stop that came first is
    // not missed and a spurious wakeup does not cut the delay short.
    cv_.wait_for(lock, d, [this] { return stopping_; });
  }

  int Port() const { return runner_.Port(); }
  std::string URL(const std::string& path, const std::string& host = "127.0.0.1",
                  const std::string& scheme = "http") const {
    return scheme + "://" + host + ":" + std::to_string(Port()) + path;
  }

 private:
  testing::ServerRunner runner_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still 0, so the kernel picks a free one and getsockname() reads it back.
  // The socket is closed without listen(), so a connection to that port is refused at once rather
  // than timing out.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// A socket listening on a free loopback port, which goes to `port`.
int ListenOnLoopback(int backlog, int& port) {
  // The caller owns the returned descriptor. Once listen() has run the kernel queues incoming
  // connections, so a client may connect before the server thread reaches accept().
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(fd, backlog);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// A raw TCP listener that reads a request and then does `answer` with the
// connection: write some bytes (or none) and close.
class RawServer {
 public:
  explicit RawServer(std::string answer) : answer_(std::move(answer)) {
    // The descriptor and port are set before the thread starts, because the thread reads fd_ and
    // the test may ask for Port() as soon as the constructor returns. One connection is served,
    // then the thread ends.
    fd_ = ListenOnLoopback(8, port_);
    thread_ = std::thread([this] {
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      // A single read is enough for the short GET requests the tests send here. The request is
      // read before closing because closing a TCP socket with unread input can reset the
      // connection, which might lose the answer just written.
      char buf[4096];
      (void)!read(c, buf, sizeof buf);
      if (!answer_.empty()) (void)!write(c, answer_.data(), answer_.size());
      close(c);
    });
  }
  ~RawServer() {
    // On Linux, shutdown() makes a blocked accept() return with an error, which close() alone does
    // not do. Without it, join() would hang in a test that failed before connecting.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  std::string answer_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Gives a test a transport of its own. Clients built without one share a single transport for the
// whole process, so tests that depend on which connection is used cannot start from that.
std::shared_ptr<Transport> MustTransport(const TransportOptions& options = {}) {
  auto t = NewCurlTransport(options);
  // EXPECT rather than ASSERT, since the function returns a value. The streamed message is
  // evaluated only when the check fails, so error() is not called on a result that holds a value;
  // the same holds for the assertions in the tests below.
  EXPECT_TRUE(t) << t.error().Text();
  // After a failure the null makes Client fall back to the shared default transport, so the test
  // goes on but is already marked as failed.
  return t ? *t : nullptr;
}

// Starts a fresh server for each test with a few common routes; tests add their own. Handlers run
// on the server's worker threads, so seen_ is reached under mu_ on both sides.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reports what arrived on the wire through X-Got headers and the body, so that a test can
    // check the sent request from its response alone.
    server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("X-Got-A", req.get_header_value("X-A"));
      res.set_header("X-Got-Multi", std::to_string(req.get_header_value_count("X-Multi")));
      res.set_header("X-Got-Length", req.get_header_value("Content-Length"));
      res.set_header("X-Got-Accept",
                     req.has_header("Accept") ? req.get_header_value("Accept") : "<none>");
      res.set_header("X-Got-Expect", req.has_header("Expect") ? "yes" : "no");
      res.set_header("X-Empty", "");
      res.set_content(req.method + ":" + req.body, "text/plain");
    });
    // Shared by several routes. It stores a copy of the request, as the reference ends with the
    // handler, and answers with one line such as "GET /target len=0 auth= ctype=", in which absent
    // headers leave an empty value.
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mu_);
        seen_.push_back(req);
      }
      res.set_content(req.method + " " + req.path + " len=" + std::to_string(req.body.size()) +
                          " auth=" + req.get_header_value("Authorization") +
                          " ctype=" + req.get_header_value("Content-Type"),
                      "text/plain");
    };
    server_->Get("/target", record);
    server_->Post("/target", record);
    server_->Put("/target", record);
    server_->Get("/chain-end", record);
    server_->Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      // The route's pattern admits digits only, so stoi() finds a number here. A 204 response
      // carries no body by definition, so none is set for it.
      res.status = std::stoi(req.matches[1]);
      if (res.status != 204) res.set_content("status body", "text/plain");
    });
    server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Far longer than the deadlines in the tests, so a call that returns early was ended by the
      // client. Stopping the server at the end of the test cuts the wait short.
      server_.Sleep(30s);
      res.set_content("late", "text/plain");
    });
    server_->Get("/port", [](const httplib::Request& req, httplib::Response& res) {
      // The client's port identifies its TCP connection: two calls that get the same number back
      // went over the same one.
      res.set_content(std::to_string(req.remote_port), "text/plain");
    });
    server_.Start();
  }

  // Returns a copy made under the lock, so a test can look through it while handlers may still be
  // appending.
  std::vector<httplib::Request> Seen() {
    std::lock_guard lock(mu_);
    return seen_;
  }

  TestServer server_;
  std::mutex mu_;
  std::vector<httplib::Request> seen_;
};

TEST_F(HttpClientTest, HeadersAndBodyRoundTrip) {
  Client client(ClientOptions{});
  Request req;
  req.method = "POST";
  req.url = server_.URL("/echo");
  req.header.Set("X-A", "value a");
  req.header.Add("X-Multi", "1");
  req.header.Add("X-Multi", "2");
  // The five bytes of "hello" must come back as Content-Length 5, and the two X-Multi values must
  // arrive as two header lines rather than one replacing the other.
  req.body = BytesBody(std::string("hello"));
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->status_code, 201);
  EXPECT_EQ(r->status, "201 Created");
  EXPECT_EQ(r->body, "POST:hello");
  EXPECT_EQ(r->header.Get("x-got-a"), "value a");
  EXPECT_EQ(r->header.Get("X-Got-Multi"), "2");
  EXPECT_EQ(r->header.Get("X-Got-Length"), "5");
  EXPECT_EQ(r->header.Get("X-Got-Accept"), "<none>");
  EXPECT_EQ(r->header.Get("X-Got-Expect"), "no");
  // Has() is used because Get() could not show whether the empty header was kept or dropped.
  EXPECT_TRUE(r->header.Has("X-Empty"));
  EXPECT_EQ(r->header.Get("Content-Type"), "text/plain");
  EXPECT_EQ(r->url, req.url);
}

// An HTTP error status still yields a Response; the Error side is for calls that could not be
// completed. Callers therefore have to check status_code themselves.
TEST_F(HttpClientTest, AnyStatusIsAResponse) {
  Client client(ClientOptions{});
  for (int code : {200, 204, 404, 409, 500, 503}) {
    Request req;
    req.url = server_.URL("/status/" + std::to_string(code));
    auto r = client.Do(req);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->status_code, code);
  }
  Request req;
  req.url = server_.URL("/status/404");
  auto r = client.Do(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, "404 Not Found");
  EXPECT_EQ(r->body, "status body");
  req.url = server_.URL("/no/such/route");
  r = client.Do(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 404);
}

TEST_F(HttpClientTest, PostWithoutBodySendsZeroLength) {
  Client client(ClientOptions{});
  Request req;
  req.method = "POST";
  req.url = server_.URL("/echo");
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  // The echo route gives an empty string when the header is missing, so "0" proves that
  // Content-Length was sent although request.body is null.
  EXPECT_EQ(r->header.Get("X-Got-Length"), "0");
  EXPECT_EQ(r->body, "POST:");
}

TEST_F(HttpClientTest, StreamsABigFileBody) {
  // 384 full chunks of 65536 bytes and a last one of 7, so the end of the file does not fall on a
  // buffer boundary.
  constexpr std::size_t kSize = 24 * 1024 * 1024 + 7;
  // The process id keeps test processes that run at the same time from overwriting each other's
  // file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("velmora_http_upload_" + std::to_string(getpid()) + ".bin");
  // A running hash over the bytes in order, so swapped or repeated data changes it as well as lost
  // data. The handler below must use the same start value and multiplier.
  std::uint64_t want = 14695981039346656037ull;
  {
    // The inner scope closes the stream, and so flushes it, before the file is opened for the
    // upload.
    std::ofstream out(path, std::ios::binary);
    std::string chunk(1 << 16, '\0');
    std::size_t written = 0;
    while (written < kSize) {
      const std::size_t n = std::min(chunk.size(), kSize - written);
      for (std::size_t i = 0; i < n; ++i) {
        // The pattern repeats every 251 bytes, which does not divide 65536, so neighbouring chunks
        // differ: the first starts with 0 and the second with 65536 * 31 % 251 = 22. A chunk sent
        // twice or out of order would change the hash.
        chunk[i] = static_cast<char>((written + i) * 31 % 251);
        want = (want ^ static_cast<unsigned char>(chunk[i])) * 1099511628211ull;
      }
      out.write(chunk.data(), static_cast<std::streamsize>(n));
      written += n;
    }
  }
  server_->Put("/upload", [](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t total = 0;
    // The body is hashed piece by piece as it arrives instead of being collected in req.body.
    // Returning true asks for the next piece.
    reader([&](const char* data, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
      total += n;
      return true;
    });
    res.set_content(std::to_string(total) + " " + std::to_string(hash) + " " +
                        req.get_header_value("Content-Length") + " " +
                        req.get_header_value("Transfer-Encoding"),
                    "text/plain");
  });
  Client client(ClientOptions{});
  Request req;
  req.method = "PUT";
  req.url = server_.URL("/upload");
  req.body = FileBody(path.string());
  auto r = client.Do(req);
  // Removed before the assertions, since a failed ASSERT returns from the test and would leave 24
  // MiB behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(r) << r.error().Text();
  // The expected text ends in a space because Transfer-Encoding, the last field, must be absent: a
  // body of known size goes out with Content-Length instead.
  EXPECT_EQ(r->body,
            std::to_string(kSize) + " " + std::to_string(want) + " " + std::to_string(kSize) + " ");
}

// A body of unknown length, read piece by piece, goes out chunked.
class CountingBody : public Body {
 public:
  explicit CountingBody(std::size_t size, bool fail = false) : size_(size), fail_(fail) {}
  // Each call makes a new reader with its own count of bytes left, so the same body can be opened
  // again and sent from its start.
  Result<std::unique_ptr<Reader>> Open() const override {
    return std::make_unique<R>(size_, fail_);
  }
  std::optional<std::int64_t> Size() const override { return std::nullopt; }

 private:
  struct R : Reader {
    R(std::size_t size, bool fail) : left(size), fail(fail) {}
    Result<std::size_t> Read(char* dst, std::size_t n) override {
      // Fails on the first read, before a single byte of the body is produced.
      if (fail) return Fail("disk on fire", ErrorKind::kIo);
      // Hands out at most 1000 bytes per call however large the buffer is. With a buffer of at
      // least that size, 123456 bytes take 123 reads of 1000 and one of 456; the next read returns
      // 0, which marks the end.
      const std::size_t k = std::min<std::size_t>({n, left, 1000});
      std::memset(dst, 'x', k);
      left -= k;
      return k;
    }
    std::size_t left;
    bool fail;
  };
  std::size_t size_;
  bool fail_;
};

TEST_F(HttpClientTest, UnknownLengthBodyIsSentChunked) {
  server_->Post("/chunked", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(
        std::to_string(req.body.size()) + " " + req.get_header_value("Transfer-Encoding"),
        "text/plain");
  });
  Client client(ClientOptions{});
  Request req;
  req.method = "POST";
  req.url = server_.URL("/chunked");
  req.body = std::make_shared<CountingBody>(123456);
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  // cpp-httplib joins the chunks before the handler runs, so the size shows that no byte was lost
  // and the second word that no length was announced.
  EXPECT_EQ(r->body, "123456 chunked");
}

TEST_F(HttpClientTest, BodyReadErrorEndsTheCall) {
  Client client(ClientOptions{});
  Request req;
  req.method = "POST";
  req.url = server_.URL("/echo");
  req.body = std::make_shared<CountingBody>(10, /*fail=*/true);
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  // The reader's own kind must come through, so that a local read failure is not taken for a
  // network failure.
  EXPECT_EQ(r.error().Kind(), ErrorKind::kIo);
  EXPECT_NE(r.error().Text().find("disk on fire"), std::string::npos) << r.error().Text();
}

TEST_F(HttpClientTest, CancellationAbortsASlowResponsePromptly) {
  Client client(ClientOptions{});
  Request req;
  req.url = server_.URL("/slow");
  req.context = Context::Background().WithCancel();
  Clock::time_point cancelled_at;
  // Do() works on a copy of the request, so cancelling through this context has to reach its
  // copies. The thread captures locals by reference and must be joined before they go out of
  // scope.
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    cancelled_at = Clock::now();
    req.context.Cancel();
  });
  auto r = client.Do(req);
  const auto ended_at = Clock::now();
  // Joined before the first ASSERT: returning with a joinable thread would terminate the process.
  // The join also makes the write to cancelled_at visible here before it is read.
  canceller.join();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kCanceled);
  EXPECT_TRUE(r.error().Is(ErrorKind::kCanceled));
  EXPECT_EQ(r.error().Text(), "Get \"" + req.url + "\": context canceled");
  // Measured from the moment of cancelling, so the 200 ms before it do not count against the
  // limit.
  EXPECT_LT(ended_at - cancelled_at, 150ms);
}

TEST_F(HttpClientTest, ContextDeadlineAbortsTheCall) {
  Client client(ClientOptions{});
  Request req;
  req.url = server_.URL("/slow");
  req.context = Context::Background().WithTimeout(300ms);
  const auto start = Clock::now();
  auto r = client.Do(req);
  const auto took = Clock::now() - start;
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kDeadlineExceeded);
  EXPECT_NE(r.error().Text().find("context deadline exceeded"), std::string::npos);
  // The lower bound shows that the call did wait for its deadline, with 10 ms of slack; the upper
  // one, that it did not go on towards the handler's 30 s.
  EXPECT_GE(took, 290ms);
  EXPECT_LT(took, 600ms);
}

TEST_F(HttpClientTest, ClientTimeoutBoundsTheWholeCall) {
  ClientOptions options;
  // Do() turns this into a deadline on its copy of the request's context, so each call starts with
  // the full 250 ms. The fast call at the end would fail if the expired deadline were carried
  // over.
  options.timeout = 250ms;
  Client client(options);
  Request req;
  req.url = server_.URL("/slow");
  const auto start = Clock::now();
  auto r = client.Do(req);
  const auto took = Clock::now() - start;
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kDeadlineExceeded);
  EXPECT_EQ(r.error().Text(), "Get \"" + req.url + "\": context deadline exceeded");
  EXPECT_LT(took, 600ms);
  // A fast call under the same client is not affected.
  req.url = server_.URL("/status/200");
  EXPECT_TRUE(client.Do(req));
}

TEST_F(HttpClientTest, ConnectionRefusedIsANetworkError) {
  const int port = ClosedPort();
  Client client(ClientOptions{});
  Request req;
  req.method = "POST";
  req.url = "http://127.0.0.1:" + std::to_string(port) + "/v1/x";
  req.body = BytesBody(std::string("{}"));
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kNetwork);
  // Pins the whole text: the method in title case, the caller's URL, then the address that was
  // dialled and the system's reason.
  EXPECT_EQ(r.error().Text(), "Post \"" + req.url + "\": dial tcp 127.0.0.1:" +
                                  std::to_string(port) + ": connect: connection refused");
}

TEST_F(HttpClientTest, UnresolvableHostIsANetworkError) {
  Client client(ClientOptions{});
  Request req;
  // The .invalid top-level domain is reserved and has no addresses. Only the kind is checked,
  // because the resolver's wording differs between systems.
  req.url = "http://velmora-no-such-host.invalid/";
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kNetwork) << r.error().Text();
}

TEST_F(HttpClientTest, DroppedConnectionIsANetworkError) {
  RawServer raw("");  // reads the request, closes without a word
  Client client(ClientOptions{});
  Request req;
  req.url = "http://127.0.0.1:" + std::to_string(raw.Port()) + "/";
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kNetwork) << r.error().Text();
  EXPECT_TRUE(r.error().Text().starts_with("Get \"" + req.url + "\": ")) << r.error().Text();
}

// Answers the first request of its first connection and keeps that
// connection open, reads the next request on it and closes it unanswered,
// then answers every request on a new connection with the body it got.
class StaleConnectionServer {
 public:
  // Plays a server that drops a kept-alive connection just as the client reuses it. The thread
  // runs a fixed script: answer one request, swallow the next on the same connection, then accept
  // a second connection and echo the body received there.
  StaleConnectionServer() {
    fd_ = ListenOnLoopback(4, port_);
    thread_ = std::thread([this] {
      int first = accept(fd_, nullptr, nullptr);
      if (first < 0) return;
      ReadRequest(first);
      Answer(first, "first");
      // The second request is read to its end before the close, so the client has already used up
      // its body reader by the time it notices. It must open the body again to resend it.
      ReadRequest(first);  // the resend must not rely on this connection
      close(first);
      int second = accept(fd_, nullptr, nullptr);
      if (second < 0) return;
      Answer(second, ReadRequest(second));
      close(second);
    });
  }
  ~StaleConnectionServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  // Reads one request with a Content-Length body; returns the body.
  static std::string ReadRequest(int c) {
    std::string data;
    char buf[4096];
    while (true) {
      // A request can arrive in several reads, so the search starts afresh over all the data
      // collected so far, until the header's end and the whole body are there.
      auto end = data.find("\r\n\r\n");
      if (end != std::string::npos) {
        auto cl = data.find("Content-Length: ");
        // 16 is the length of "Content-Length: ", and stoul() stops at the line break after the
        // digits. The search is case-sensitive and depends on the client's spelling; a request
        // without the header counts as having no body.
        std::size_t want = cl == std::string::npos ? 0 : std::stoul(data.substr(cl + 16));
        // The 4 skips the blank line that ends the header. For "Content-Length: 3" followed by
        // "one", this waits until three bytes stand after it and returns "one".
        if (data.size() >= end + 4 + want) return data.substr(end + 4, want);
      }
      ssize_t n = read(c, buf, sizeof buf);
      // A closed or failed connection looks like an empty body, which lets the thread's script
      // move on instead of looping.
      if (n <= 0) return "";
      data.append(buf, static_cast<std::size_t>(n));
    }
  }
  static void Answer(int c, const std::string& body) {
    // Content-Length tells the client where the answer ends without a close, so the connection
    // stays open for reuse, as HTTP/1.1 does by default.
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\n\r\n" + body;
    (void)!write(c, answer.data(), answer.size());
  }
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(HttpClientTest, BodyIsResentWhenAReusedConnectionTurnsOutClosed) {
  StaleConnectionServer server;
  // With a new transport, the connection opened by the first post is the one that the second can
  // reuse.
  Client client(ClientOptions{.transport = MustTransport()});
  auto post = [&](std::string body) {
    Request req;
    req.method = "POST";
    req.url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    req.body = BytesBody(std::move(body));
    return client.Do(req);
  };
  auto first = post("one");
  ASSERT_TRUE(first) << first.error().Text();
  EXPECT_EQ(first->body, "first");
  auto second = post("the whole second body");
  ASSERT_TRUE(second) << second.error().Text();
  // The server echoes what it read on the second connection, so a resend that began in the middle
  // of the body would show up here.
  EXPECT_EQ(second->body, "the whole second body");
}

TEST_F(HttpClientTest, ResponseCutShortIsANetworkError) {
  // Announces 100 bytes, sends 11 and closes. The part that did arrive must not be returned as a
  // complete response.
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part");
  Client client(ClientOptions{});
  Request req;
  req.url = "http://127.0.0.1:" + std::to_string(raw.Port()) + "/";
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kNetwork) << r.error().Text();
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefusedAndNeverSent) {
  Client client(ClientOptions{});
  Request req;
  req.url = server_.URL("/target");
  req.header.Set("X-Evil", "a\r\nX-Injected: yes");
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kInvalidArgument);
  EXPECT_EQ(r.error().Text(),
            "Get \"" + req.url + "\": net/http: invalid header field value for \"X-Evil\"");
  // The header check in Do() comes before the transport is used, so the value cannot reach the
  // server and be read there as a second header, X-Injected.
  EXPECT_TRUE(Seen().empty());
}

// One redirect status with the method sent, and the method and body that must reach /target.
struct RedirectCase {
  int code;
  std::string method;
  std::string want_method;
  bool want_body;
};

TEST_F(HttpClientTest, RedirectsChangeMethodAndBodyByStatus) {
  for (int code : {301, 302, 303, 307, 308}) {
    server_->Post("/redirect/" + std::to_string(code),
                  [this, code](const httplib::Request&, httplib::Response& res) {
                    res.status = code;
                    // The POST routes answer with a relative Location and the PUT routes below
                    // with an absolute one, so both forms are resolved to the same target.
                    res.set_header("Location", "/target");
                  });
    server_->Put("/redirect/" + std::to_string(code),
                 [this, code](const httplib::Request&, httplib::Response& res) {
                   res.status = code;
                   res.set_header("Location", server_.URL("/target"));
                 });
  }
  const RedirectCase cases[] = {
      {301, "POST", "GET", false}, {302, "POST", "GET", false}, {303, "POST", "GET", false},
      {303, "PUT", "GET", false},  {307, "POST", "POST", true}, {308, "POST", "POST", true},
      {307, "PUT", "PUT", true},   {308, "PUT", "PUT", true},
  };
  Client client(ClientOptions{});
  for (const auto& c : cases) {
    Request req;
    req.method = c.method;
    req.url = server_.URL("/redirect/" + std::to_string(c.code));
    req.header.Set("Content-Type", "application/json");
    req.body = BytesBody(std::string("{\"k\":1}"));
    auto r = client.Do(req);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->status_code, 200) << c.code;
    EXPECT_EQ(r->url, server_.URL("/target"));
    // The body {"k":1} is 7 bytes long. A POST answered with 303 must give "GET /target len=0
    // auth= ctype=": Content-Type goes together with the body it described.
    const std::string want = c.want_method + " /target len=" + (c.want_body ? "7" : "0") +
                             " auth= ctype=" + (c.want_body ? "application/json" : "");
    EXPECT_EQ(r->body, want) << c.code << " " << c.method;
  }
}

TEST_F(HttpClientTest, AuthorizationStaysWithTheOriginalHost) {
  // 127.0.0.1 -> localhost (another host) -> 127.0.0.1 again.
  server_->Get("/hop1", [this](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    // Same server and port, but another host name, which is enough to make it another origin.
    res.set_header("Location", server_.URL("/hop2", "localhost"));
  });
  server_->Get("/hop2", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mu_);
      seen_.push_back(req);
    }
    // This 307 is followed even though it changes origin, because the request has no body that
    // would be sent again.
    res.status = 307;
    res.set_header("Location", server_.URL("/chain-end"));
  });
  Client client(ClientOptions{});
  Request req;
  req.url = server_.URL("/hop1");
  req.header.Set("Authorization", "Bearer secret");
  req.header.Set("X-Other", "kept");
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  auto seen = Seen();
  // /hop1 does not record its request, so the list holds the two later hops in order.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/hop2");
  EXPECT_FALSE(seen[0].has_header("Authorization"));
  EXPECT_EQ(seen[0].get_header_value("X-Other"), "kept");
  EXPECT_EQ(seen[1].path, "/chain-end");
  // Do() deletes the header at the foreign hop and puts it back from the caller's original header
  // when the chain returns to the first origin.
  EXPECT_EQ(seen[1].get_header_value("Authorization"), "Bearer secret");
}

TEST_F(HttpClientTest, AuthorizationKeptOnSameHostRedirect) {
  server_->Get("/same", [](const httplib::Request&, httplib::Response& res) {
    res.status = 301;
    // Has no leading slash, so it resolves against the directory of /same and gives /target on the
    // same origin.
    res.set_header("Location", "target");
  });
  Client client(ClientOptions{});
  Request req;
  req.url = server_.URL("/same");
  req.header.Set("Authorization", "Bearer secret");
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->body, "GET /target len=0 auth=Bearer secret ctype=");
}

// A 307 or 308 sends the body again as it is: the body of a request never
// follows one to another origin (another port, another host name), while a
// redirect within the origin, a body dropped by a 303, and a request without
// a body still go on. The other origin hears nothing of a refused one.
TEST_F(HttpClientTest, ABodyNeverFollowsARedirectToAnotherOrigin) {
  TestServer other;
  std::atomic<int> other_hits = 0;
  // Runs before routing and answers each request whatever its path, so anything that reaches this
  // server is counted.
  other->set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    ++other_hits;
    res.set_content("other " + req.method + " len=" + std::to_string(req.body.size()),
                    "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  other.Start();
  const std::string here = "http://127.0.0.1:" + std::to_string(server_.Port());
  const std::string there = "http://127.0.0.1:" + std::to_string(other.Port());
  // The same listening server under another name: here the host differs while the port stays the
  // same.
  const std::string other_host = "http://localhost:" + std::to_string(server_.Port());

  // One redirect chain. A case's name becomes part of its request URL, which the error text
  // quotes, so it must not contain any of the strings that are checked as hidden below.
  struct Case {
    std::string name;
    std::string method;
    bool body;
    int code;
    std::vector<std::string> locations;  // hop by hop, from /<name>/0 on
    std::string want_body;               // "" when refused
    std::string want_from;               // the origin that redirected
    std::string want_to;
    int want_other_hits;
  };
  const std::vector<Case> cases = {
      {"PostToAnotherPort", "POST", true, 307, {there + "/v1/secrets?sig=q1"}, "", here, there, 0},
      {"PutToAnotherPort", "PUT", true, 308, {there + "/v1/secrets"}, "", here, there, 0},
      {"PostToAnotherHost", "POST", true, 307, {other_host + "/target"}, "", here, other_host, 0},
      {"OnTheSecondHop",
       "POST",
       true,
       308,
       {here + "/OrFnpTfimwqDjn/6", there + "/v1/secrets"},
       "",
       here,
       there,
       0},
      {"PostWithinTheOrigin", "POST", true, 307, {"/target"}, "POST /target len=12 auth=Bearer tok ctype=", "", "", 0},
      {"PostAsAGetBy303", "POST", true, 303, {there + "/landing"}, "other GET len=0", "", "", 1},
      {"GetWithoutABody", "GET", false, 307, {there + "/landing"}, "other GET len=0", "", "", 1},
  };
  for (const Case& tc : cases) {
    for (std::size_t i = 0; i < tc.locations.size(); ++i) {
      // The index is captured by value because it changes in the loop, and the case by reference
      // because the table outlives the calls. The server reads the status and location when the
      // request comes in.
      auto hop = [&tc, i](const httplib::Request&, httplib::Response& res) {
        res.status = tc.code;
        res.set_header("Location", tc.locations[i]);
      };
      server_->Post("/" + tc.name + "/" + std::to_string(i), hop);
      server_->Put("/" + tc.name + "/" + std::to_string(i), hop);
      server_->Get("/" + tc.name + "/" + std::to_string(i), hop);
    }
  }
  Client client(ClientOptions{});
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Reset for each case, since the expected count is per case and not a running total.
    other_hits = 0;
    Request req;
    req.method = tc.method;
    req.url = here + "/" + tc.name + "/0";
    req.header.Set("Authorization", "Bearer tok");
    if (tc.body) req.body = BytesBody(std::string("value=s3cret"));
    auto r = client.Do(req);
    if (tc.want_body.empty()) {
      ASSERT_FALSE(r) << r->status_code << " " << r->body;
      // The error writes the method in title case. The refused cases use PUT and POST, so these
      // two spellings are enough.
      const std::string op = tc.method == "PUT" ? "Put" : "Post";
      // The quoted URL is the one the caller asked for, even when the second hop is refused; the
      // "from" origin is that of the hop which sent the redirect.
      EXPECT_EQ(r.error().Text(), op + " \"" + req.url +
                                      "\": refused a redirect from " + tc.want_from + " to " +
                                      tc.want_to +
                                      ": it would send the request's body to another origin");
      for (const char* hidden : {"/v1/secrets", "q1", "s3cret", "tok"}) {
        EXPECT_EQ(r.error().Text().find(hidden), std::string::npos) << hidden;
      }
    } else {
      ASSERT_TRUE(r) << r.error().Text();
      EXPECT_EQ(r->body, tc.want_body);
    }
    // Also checked for refused cases, where 0 proves that the refusal came before a request was
    // sent. The GET cases expect exactly one hit.
    EXPECT_EQ(other_hits.load(), tc.want_other_hits);
  }
}

TEST_F(HttpClientTest, StopsAfterTenRedirects) {
  std::atomic<int> hits = 0;
  server_->Get("/loop", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.status = 302;
    res.set_header("Location", "/loop");
  });
  Client client(ClientOptions{});
  Request req;
  req.url = server_.URL("/loop");
  auto r = client.Do(req);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().Text().find("stopped after 10 redirects"), std::string::npos)
      << r.error().Text();
  // The first request plus ten followed redirects; the redirect in the eleventh response is the
  // one refused.
  EXPECT_EQ(hits.load(), 11);
}

TEST_F(HttpClientTest, RedirectsNotFollowedWhenSwitchedOff) {
  server_->Get("/moved", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/target");
  });
  ClientOptions options;
  options.follow_redirects = false;
  Client client(options);
  Request req;
  req.url = server_.URL("/moved");
  auto r = client.Do(req);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status_code, 302);
  // The 302 comes back as an ordinary response with its Location, so the caller can decide whether
  // to follow it.
  EXPECT_EQ(r->header.Get("Location"), "/target");
}

TEST_F(HttpClientTest, ReusesConnectionsAcrossCalls) {
  Client client(ClientOptions{.transport = MustTransport()});
  std::set<std::string> ports;
  for (int i = 0; i < 5; ++i) {
    Request req;
    req.url = server_.URL("/port");
    auto r = client.Do(req);
    ASSERT_TRUE(r) << r.error().Text();
    ports.insert(r->body);
  }
  // The calls run one after another, so the connection is free again each time and one port must
  // serve all five.
  EXPECT_EQ(ports.size(), 1u);
}

TEST_F(HttpClientTest, ConcurrentCallsFromSeveralThreads) {
  Client client(ClientOptions{.transport = MustTransport()});
  constexpr int kThreads = 8;
  constexpr int kCalls = 40;
  std::atomic<int> ok = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // All threads share one Client. Each body is unique, such as "t3-17", so an answer handed to
    // the wrong call does not match. The thread number is captured by value because the loop
    // changes it.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        Request req;
        req.method = "POST";
        req.url = server_.URL("/echo");
        const std::string body = "t" + std::to_string(t) + "-" + std::to_string(i);
        req.body = BytesBody(body);
        auto r = client.Do(req);
        if (r && r->body == "POST:" + body) ++ok;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok.load(), kThreads * kCalls);
}

// --- Proxies from the environment.

class ScopedEnv {
 public:
  // Sets a variable for the current scope, or removes it when value is null. The environment
  // belongs to the whole process, so the change affects every thread.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, since a later setenv() may invalidate the pointer from getenv(). An
    // empty old_ means the variable was unset, which is different from set to nothing.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Nested instances for one name restore correctly because scopes end in reverse order: the inner
  // one brings back the outer one's value, and the outer one the original.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST_F(HttpClientTest, ProxyFromEnvironmentAndNoProxy) {
  TestServer proxy;
  proxy->Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    // A client that talks to an HTTP proxy sends the full URL as its request target, so the echoed
    // target equals req.url. A direct request would carry just the path.
    res.set_content("via proxy " + req.target, "text/plain");
  });
  proxy.Start();
  server_->Get("/direct", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("direct", "text/plain");
  });
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.Port());
  // Both spellings of each variable are set or cleared, so proxy settings of the machine that runs
  // the test cannot change the result.
  ScopedEnv a("HTTP_PROXY", proxy_url.c_str());
  ScopedEnv b("http_proxy", nullptr);
  ScopedEnv c("NO_PROXY", nullptr);
  ScopedEnv d("no_proxy", nullptr);
  Client client(ClientOptions{.transport = MustTransport()});

  // velmora.localhost resolves to the loopback without DNS, yet is a name
  // that proxies apply to; 127.0.0.1 and localhost never go through one.
  Request req;
  req.url = server_.URL("/direct", "velmora.localhost");
  auto r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->body, "via proxy " + req.url);

  req.url = server_.URL("/direct");
  r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->body, "direct");

  req.url = server_.URL("/direct", "localhost");
  r = client.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->body, "direct");

  // These patterns must all exempt the host: the exact name, a suffix with a dot or a star, a bare
  // parent domain, an entry in a list with spaces, and the star for everything.
  for (const char* no_proxy : {"velmora.localhost", ".localhost", "*.localhost", "localhost",
                               "other.example, velmora.localhost", "*"}) {
    // The client stays the same while the variable changes, so the environment has to be consulted
    // for each call and not once when the transport is made. The old value returns at the end of
    // each pass.
    ScopedEnv e("NO_PROXY", no_proxy);
    req.url = server_.URL("/direct", "velmora.localhost");
    r = client.Do(req);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->body, "direct") << no_proxy;
  }
  {
    // The lower-case spelling with a name that does not match. NO_PROXY is unset again by now, and
    // req.url still holds velmora.localhost from the loop.
    ScopedEnv e("no_proxy", "other.localhost");
    r = client.Do(req);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->body, "via proxy " + req.url);
  }
  {
    ScopedEnv e("NO_PROXY", ("velmora.localhost:" + std::to_string(server_.Port() + 1)).c_str());
    r = client.Do(req);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->body, "via proxy " + req.url) << "a NO_PROXY port must match";
  }

  TransportOptions no_env;
  // HTTP_PROXY is still set here, so the direct answer is due to this option alone.
  no_env.proxy_from_environment = false;
  Client direct(ClientOptions{.transport = MustTransport(no_env)});
  r = direct.Do(req);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->body, "direct");
}

// --- TLS, with a CA and server certificate made for the test.

class HttpsClientTest : public ::testing::Test {
 protected:
  // The server needs the certificate made here, so it is held by pointer and created late. Note
  // the two arrows: (*server_)-> reaches the httplib server that takes the routes, server_-> the
  // TestServer around it.
  void SetUp() override {
    auto pki = testing::MakeTestPKI();
    ASSERT_TRUE(pki) << pki.error().Text();
    pki_ = *pki;
    auto tls = testing::NewTLSServer(pki_);
    ASSERT_TRUE(tls) << tls.error().Text();
    server_ = std::make_unique<TestServer>(std::move(*tls));
    (*server_)->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure hello", "text/plain");
    });
    server_->Start();
  }

  // Makes a new transport for each call, so the TLS options under test apply from the first
  // connection. A failure to create it comes back like a failed request.
  Result<Response> Get(const TransportOptions& options, const std::string& host = "127.0.0.1") {
    auto t = NewCurlTransport(options);
    if (!t) return std::unexpected(t.error());
    Client client(ClientOptions{.transport = *t});
    Request req;
    req.url = server_->URL("/hello", host, "https");
    return client.Do(req);
  }

  testing::TestPKI pki_;
  std::unique_ptr<TestServer> server_;
};

TEST_F(HttpsClientTest, UnknownAuthorityIsATlsError) {
  // The test's CA is not among the system's roots and is not passed in, so the handshake must fail
  // on verification.
  auto r = Get(TransportOptions{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kTls) << r.error().Text();
  EXPECT_NE(r.error().Text().find("tls: failed to verify certificate"), std::string::npos)
      << r.error().Text();
}

TEST_F(HttpsClientTest, ExtraRootIsTrustedBesideTheSystemRoots) {
  TransportOptions options;
  // Text outside the PEM markers has to be skipped, as in bundles that carry notes between
  // certificates.
  options.tls.extra_roots_pem = "junk before\n" + pki_.ca_pem;
  // The test certificate has to be valid for the IP address and for the host name, since
  // verification also compares the host in the URL.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    auto r = Get(options, host);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->body, "secure hello");
  }
}

TEST_F(HttpsClientTest, ExtraRootWithABrokenBlockBesideItIsAccepted) {
  TransportOptions options;
  options.tls.extra_roots_pem =
      "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydA==\n-----END CERTIFICATE-----\n" + pki_.ca_pem;
  auto r = Get(options);
  // The unusable first block must neither fail the transport nor hide the good certificate after
  // it.
  ASSERT_TRUE(r) << r.error().Text();
}

TEST_F(HttpsClientTest, InsecureSkipsVerification) {
  TransportOptions options;
  // No extra root is given, so the call can succeed only because verification is off.
  options.tls.insecure_skip_verify = true;
  auto r = Get(options);
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_EQ(r->body, "secure hello");
}

TEST_F(HttpsClientTest, MinimumVersionThirteen) {
  TransportOptions options;
  options.tls.extra_roots_pem = pki_.ca_pem;
  // Succeeds only if client and server agree on TLS 1.3, so the setting must raise the minimum
  // without breaking the handshake.
  options.tls.min_version = "1.3";
  auto r = Get(options);
  ASSERT_TRUE(r) << r.error().Text();
}

// Redirects from the https server: followed within https (a body within
// its origin only), and refused as soon as one leaves https, before the plain server
// hears anything. The error names the two origins, never the location's path
// or query.
TEST_F(HttpsClientTest, ARedirectFromHttpsToHttpIsRefusedBeforeItIsSent) {
  TestServer plain;
  std::atomic<int> plain_hits = 0;
  // Counts requests on any path. The total is checked once after all cases, because none of them
  // may reach this server.
  plain->set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
    ++plain_hits;
    res.set_content("in the clear", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  plain.Start();
  const std::string tls = "https://127.0.0.1:" + std::to_string(server_->Port());
  // The same TLS server under its other name, which makes a second https origin covered by the
  // same certificate.
  const std::string tls_other_host = "https://localhost:" + std::to_string(server_->Port());
  const std::string clear = "http://127.0.0.1:" + std::to_string(plain.Port());
  (*server_)->Post("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("secure " + req.body, "text/plain");
  });

  struct Case {
    std::string name;
    int code;
    std::vector<std::string> locations;  // hop by hop, from /<name>/0 on
    std::string want_body;               // "" when refused
    std::string want_from;               // the https origin that redirected
  };
  // A body goes to another origin by no redirect (see
  // ABodyNeverFollowsARedirectToAnotherOrigin): the hops to another https
  // host are 303s here, which go on as GETs without the body.
  const std::vector<Case> cases = {
      {"SameOrigin", 307, {"/hello"}, "secure value=s3cret", ""},
      {"OtherHostWithinHttps", 303, {tls_other_host + "/hello"}, "secure hello", ""},
      {"ToHttp", 307, {clear + "/v1/secrets/s/value?sig=q1"}, "", tls},
      {"ToHttpAsAGet", 303, {clear + "/landing?sig=q1"}, "", tls},
      {"ToHttpOnTheSecondHop",
       303,
       {tls_other_host + "/TbDtidGsJorNhgpfmMwe/8", clear + "/v1/secrets/s/value?sig=q1"},
       "",
       tls_other_host},
  };
  for (const Case& tc : cases) {
    for (std::size_t i = 0; i < tc.locations.size(); ++i) {
      auto hop = [&tc, i](const httplib::Request&, httplib::Response& res) {
        // Registered for POST and GET, because a 303 on the first hop turns the request into a GET
        // before it reaches the second.
        res.status = tc.code;
        res.set_header("Location", tc.locations[i]);
      };
      (*server_)->Post("/" + tc.name + "/" + std::to_string(i), hop);
      (*server_)->Get("/" + tc.name + "/" + std::to_string(i), hop);
    }
  }
  // One transport that trusts the test CA serves all cases, so a refusal below cannot stem from
  // the certificate.
  auto transport = MustTransport(TransportOptions{.tls = {.extra_roots_pem = pki_.ca_pem}});
  Client client(ClientOptions{.transport = transport});
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Request req;
    req.method = "POST";
    req.url = tls + "/" + tc.name + "/0";
    req.header.Set("Authorization", "Bearer tok-secret");
    req.body = BytesBody(std::string("value=s3cret"));
    auto r = client.Do(req);
    if (tc.want_body.empty()) {
      ASSERT_FALSE(r) << r->status_code << " " << r->body;
      // Do() tests for leaving https before it tests for a body going to another origin, so the
      // 307 case, to which both rules apply, must report this reason.
      EXPECT_EQ(r.error().Text(), "Post \"" + req.url + "\": refused a redirect from " +
                                      tc.want_from + " to " + clear +
                                      ": it would send the request unencrypted");
      for (const char* hidden : {"/v1/secrets", "/landing", "q1", "s3cret", "tok-secret"}) {
        EXPECT_EQ(r.error().Text().find(hidden), std::string::npos) << hidden;
      }
    } else {
      ASSERT_TRUE(r) << r.error().Text();
      // The routes tell the method apart: "secure value=s3cret" comes from the POST handler and
      // shows the body was sent again, while "secure hello" comes from the GET handler.
      EXPECT_EQ(r->body, tc.want_body);
    }
  }
  EXPECT_EQ(plain_hits.load(), 0);
}

TEST_F(HttpsClientTest, OtherCAIsStillRefused) {
  auto other = testing::MakeTestPKI("Another CA");
  ASSERT_TRUE(other);
  TransportOptions options;
  // A valid CA that did not sign the server's certificate: adding a root must extend trust to that
  // root only.
  options.tls.extra_roots_pem = other->ca_pem;
  auto r = Get(options);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Kind(), ErrorKind::kTls);
}

}  // namespace
}  // namespace base::http
