/*
 * Runs the HTTP client against a small server on the loopback interface and checks what a request
 * reports at its end. Get starts a transfer in the background; its outcome is posted to the
 * main-thread queue, and the request turns done, with its callback called, when the test runs that
 * queue. Most tests therefore register a route, call Get and pump with RunUntilDone, while some
 * hold the queue back to look at the state in between. The queue and the client outlive a single
 * test, so the fixture empties the queue first. The final test leaves transfers aside and checks
 * how the curl library is loaded.
 */
#include "engine/http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/main_thread.h"
#include "engine/net/test_http_server.h"
#include "net/curl_library.h"

using engine::HttpOptions;
using engine::HttpRequest;
using engine::Http::Get;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testnet::Route;
using testnet::RunUntilDone;

namespace {

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    // A job may post another one that waits for the next run, so this repeats until a run finds
    // nothing.
    while (engine::MainThread::RunPending() > 0) {
    }
  }
  // As a fixture member it outlives the locals of the test body, so request handles are released
  // before the server stops and joins its threads.
  testnet::TestHttpServer server;
};

// Waits (without running the main-thread queue) until some job has been posted.
bool WaitForPost(double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Only the number of queued jobs is read, so the completion stays undelivered for the caller to
  // examine.
  while (engine::MainThread::PendingCount() == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST_F(HttpTest, GetReturnsBodyAndStatus) {
  server.serve("/vorn/mobilemoregames/moregames.xml", Route(200, "<games><newgame icon=\"x\"/></games>"));
  auto req = Get(server.url("/vorn/mobilemoregames/moregames.xml"));
  ASSERT_TRUE(RunUntilDone(*req));
  EXPECT_TRUE(req->ok());
  EXPECT_EQ(req->error(), "");
  EXPECT_EQ(req->status(), 200);
  EXPECT_EQ(req->text(), "<games><newgame icon=\"x\"/></games>");
  EXPECT_EQ(req->bytes().size(), req->text().size());
  EXPECT_EQ(req->url(), server.url("/vorn/mobilemoregames/moregames.xml"));
  EXPECT_THAT(server.lastRequest(), StartsWith("GET /vorn/mobilemoregames/moregames.xml HTTP/1.1"));
}

TEST_F(HttpTest, BinaryBodyArrivesIntact) {
  std::string body;
  // 7 shares no factor with 256, so the pattern passes through all 256 byte values, zero included.
  // Code that treats the body as a C string would cut it short.
  for (int i = 0; i < 70000; ++i) body.push_back(static_cast<char>(i * 7 % 256));
  // 70000 bytes in pieces of 4096 make 18 sends, so the body has to be joined from several reads.
  server.serve("/icon.png", Route(200, body).trickle(4096, 1));
  auto req = Get(server.url("/icon.png"));
  ASSERT_TRUE(RunUntilDone(*req));
  ASSERT_TRUE(req->ok()) << req->error();
  EXPECT_EQ(req->text(), body);
}

TEST_F(HttpTest, CompletionIsVisibleOnlyAfterTheMainThreadRunsItsQueue) {
  server.serve("/a", Route(200, "hello"));
  bool called = false;
  auto req = Get(server.url("/a"), {}, [&](HttpRequest&) { called = true; });
  ASSERT_TRUE(WaitForPost());
  // Leaves time for a result published too early, from the transfer's side, to show up before the
  // checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(req->isDone());
  EXPECT_FALSE(called);
  EXPECT_TRUE(req->bytes().empty());
  engine::MainThread::RunPending();
  EXPECT_TRUE(req->isDone());
  EXPECT_TRUE(called);
  EXPECT_EQ(req->text(), "hello");
}

TEST_F(HttpTest, CallbackRunsOnceOnTheMainThreadWithTheRequest) {
  server.serve("/a", Route(200, "x"));
  int calls = 0;
  std::thread::id where;
  HttpRequest* seen = nullptr;
  auto req = Get(server.url("/a"), {}, [&](HttpRequest& r) {
    ++calls;
    where = std::this_thread::get_id();
    seen = &r;
  });
  ASSERT_TRUE(RunUntilDone(*req));
  // One more run after completion would expose a second delivery of the same callback.
  engine::MainThread::RunPending();
  EXPECT_EQ(calls, 1);
  // RunUntilDone pumps the queue on the thread of the test, so the callback must have run here and
  // not on a transfer thread.
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(seen, req.get());
}

TEST_F(HttpTest, NonSuccessStatusIsAnErrorAndKeepsTheBody) {
  struct Case {
    int status;
    const char* error;
  };
  // The 301 carries no Location header, so there is nothing to follow and the status itself
  // becomes the error. 204 is the success case, and its body is empty because HTTP allows none
  // there.
  for (Case c : {Case{404, "HTTP 404"}, Case{500, "HTTP 500"}, Case{204, ""}, Case{301, "HTTP 301"}}) {
    SCOPED_TRACE(c.status);
    const std::string body = c.status == 204 ? "" : "page";
    server.serve("/s", Route(c.status, body));
    auto req = Get(server.url("/s"));
    ASSERT_TRUE(RunUntilDone(*req));
    EXPECT_EQ(req->error(), c.error);
    EXPECT_EQ(req->ok(), std::string(c.error).empty());
    EXPECT_EQ(req->status(), c.status);
    EXPECT_EQ(req->text(), body);
  }
}

TEST_F(HttpTest, UnknownPathOfTheServerIs404) {
  auto req = Get(server.url("/missing"));
  ASSERT_TRUE(RunUntilDone(*req));
  EXPECT_EQ(req->error(), "HTTP 404");
}

TEST_F(HttpTest, ClosedPortIsConnectionRefused) {
  // The port was bound and closed again just before, so no listener answers and the connection
  // fails without waiting for a timeout.
  auto req = Get("http://127.0.0.1:" + std::to_string(testnet::TestHttpServer::ClosedPort()) + "/x");
  ASSERT_TRUE(RunUntilDone(*req));
  EXPECT_FALSE(req->ok());
  EXPECT_THAT(req->error(), StartsWith("connection refused"));
  // No response line ever arrived, so the status stays 0.
  EXPECT_EQ(req->status(), 0);
  EXPECT_TRUE(req->bytes().empty());
}

TEST_F(HttpTest, SlowServerHitsTheTotalTimeout) {
  // Silent before the reply, and a reply that keeps trickling past the limit.
  server.serve("/silent", Route(200, "late").delay(5000));
  // 100 single bytes with 100 ms pauses take about 9.9 s. Each gap is shorter than the 0.3 s
  // limit, so a limit on idle time alone would never fire; the total has to be measured.
  server.serve("/trickle", Route(200, std::string(100, 'x')).trickle(1, 100));
  HttpOptions opts;
  opts.totalTimeoutSeconds = 0.3;
  for (const char* path : {"/silent", "/trickle"}) {
    SCOPED_TRACE(path);
    auto req = Get(server.url(path), opts);
    ASSERT_TRUE(RunUntilDone(*req));
    EXPECT_THAT(req->error(), StartsWith("timed out after 0.3 s"));
    EXPECT_TRUE(req->bytes().empty()) << "a partial body must not be handed out";
  }
}

TEST_F(HttpTest, ResponseOverTheSizeCapIsAborted) {
  const std::string big(64 * 1024, 'b');
  server.serve("/declared", Route(200, big));
  // The first route announces 65536 bytes in Content-Length, so its header already shows the
  // excess. This one sends no length, so the cap must also hold against the bytes counted as they
  // arrive.
  server.serve("/streamed", Route(200, big).trickle(512, 0).noLength());
  // Exactly as long as the cap, which is inclusive: 1000 bytes pass.
  server.serve("/exact", Route(200, std::string(1000, 'e')));
  HttpOptions opts;
  opts.maxBytes = 1000;
  for (const char* path : {"/declared", "/streamed"}) {
    SCOPED_TRACE(path);
    auto req = Get(server.url(path), opts);
    ASSERT_TRUE(RunUntilDone(*req));
    EXPECT_THAT(req->error(), StartsWith("response over the size cap of 1000 bytes"));
    EXPECT_TRUE(req->bytes().empty());
  }
  auto exact = Get(server.url("/exact"), opts);
  ASSERT_TRUE(RunUntilDone(*exact));
  EXPECT_TRUE(exact->ok()) << exact->error();
  EXPECT_EQ(exact->bytes().size(), 1000u);
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreAccepted) {
  struct Case {
    const char* url;
    const char* error;
  };
  // The last two addresses would put a space or a line break into the request line, where a line
  // break would begin a header of its own.
  const Case cases[] = {
      {"ftp://127.0.0.1/file", "unsupported URL scheme \"ftp\""},
      {"file:///etc/passwd", "unsupported URL scheme \"file\""},
      {"gopher://127.0.0.1/", "unsupported URL scheme \"gopher\""},
      {"", "empty URL"},
      {"moregames.xml", "malformed URL"},
      {"http://", "malformed URL"},
      {"http://127.0.0.1/a b", "space or control character"},
      {"http://127.0.0.1/a\r\nX-Injected: 1", "space or control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    int calls = 0;
    auto req = Get(c.url, {}, [&](HttpRequest&) { ++calls; });
    EXPECT_FALSE(req->isDone()) << "failures are delivered through the queue too";
    // A single run suffices because a refused address has its failure queued by the time Get
    // returns.
    engine::MainThread::RunPending();
    ASSERT_TRUE(req->isDone());
    EXPECT_THAT(req->error(), HasSubstr(c.error));
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(server.hits("/a b"), 0);
}

TEST_F(HttpTest, RedirectsAreFollowedButOnlyToHttp) {
  server.serve("/old", Route(302).header("Location", "/new"));
  server.serve("/new", Route(200, "moved here"));
  // A redirect that leaves HTTP; following it would read a file from the local disk.
  server.serve("/evil", Route(302).header("Location", "file:///etc/passwd"));
  auto req = Get(server.url("/old"));
  ASSERT_TRUE(RunUntilDone(*req));
  EXPECT_TRUE(req->ok()) << req->error();
  EXPECT_EQ(req->text(), "moved here");
  auto evil = Get(server.url("/evil"));
  ASSERT_TRUE(RunUntilDone(*evil));
  EXPECT_FALSE(evil->ok());
  // Entries of the password file on Unix systems include one starting with this text, so its
  // absence shows that the file was not handed back.
  EXPECT_THAT(evil->text(), Not(HasSubstr("root:")));
}

// Waits until the server saw the client hang up on `path`.
bool WaitForDrop(testnet::TestHttpServer& server, const std::string& path, double seconds = 5) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The server counts a drop only when a send fails, so the route must still be writing. A
  // trickled body tries again every few milliseconds; a route sitting in its delay would notice
  // nothing.
  while (server.dropped(path) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits until the server has read the request for `path`. The hit is counted before any delay or
// reply, so on success the transfer is connected and still under way if its route is slow.
bool WaitForHit(testnet::TestHttpServer& server, const std::string& path, double seconds = 5) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (server.hits(path) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST_F(HttpTest, AbortEndsTheRequestAtOnceStopsTheTransferAndSkipsTheCallback) {
  // A reply that would take 20 s to trickle out.
  server.serve("/stream", Route(200, std::string(2000, 's')).trickle(1, 10));
  int calls = 0;
  auto req = Get(server.url("/stream"), {}, [&](HttpRequest&) { ++calls; });
  // Without this wait the abort could strike before the connection exists, and there would be no
  // drop to see.
  ASSERT_TRUE(WaitForHit(server, "/stream"));
  req->abort();
  // Checked before the queue is run: abort() completes the request directly in the call, unlike
  // the other endings.
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(req->error(), "aborted");
  EXPECT_TRUE(WaitForDrop(server, "/stream")) << "the connection must be closed";
  // Flushes whatever the transfer may still have posted; it must neither call the callback nor
  // replace the "aborted" error.
  engine::MainThread::RunPending();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(req->error(), "aborted");
  EXPECT_TRUE(req->bytes().empty());
}

TEST_F(HttpTest, DroppingTheLastReferenceCancelsTheTransfer) {
  server.serve("/stream", Route(200, std::string(2000, 's')).trickle(1, 10));
  auto req = Get(server.url("/stream"));
  ASSERT_TRUE(WaitForHit(server, "/stream"));
  req.reset();  // e.g. the routine waiting on it ended with its scene
  EXPECT_TRUE(WaitForDrop(server, "/stream"));
  // The client goes on serving others.
  server.serve("/a", Route(200, "ok"));
  // A new request to the same client shows that cancelling one transfer did not stop the others'
  // service.
  auto next = Get(server.url("/a"));
  ASSERT_TRUE(RunUntilDone(*next));
  EXPECT_TRUE(next->ok()) << next->error();
}

TEST_F(HttpTest, ManyTransfersRunSideBySide) {
  server.serve("/d", Route(200, "done").delay(100));
  std::vector<std::shared_ptr<HttpRequest>> reqs;
  // All twenty start before the first wait, so they overlap. Pumping the queue for one request
  // also delivers others, so later ones may already be done when their turn comes.
  for (int i = 0; i < 20; ++i) reqs.push_back(Get(server.url("/d")));
  for (auto& r : reqs) {
    ASSERT_TRUE(RunUntilDone(*r));
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->text(), "done");
  }
  EXPECT_EQ(server.hits("/d"), 20);
}

TEST_F(HttpTest, ShutdownAbortsTransfersInFlightAndTheClientRestarts) {
  // The delay far exceeds the waits in this test, so these requests can only end through the
  // shutdown.
  server.serve("/hang", Route(200, "never").delay(60000));
  std::vector<std::shared_ptr<HttpRequest>> reqs;
  int calls = 0;
  for (int i = 0; i < 3; ++i) reqs.push_back(Get(server.url("/hang"), {}, [&](HttpRequest&) { ++calls; }));
  // Let the transfers connect so the abort hits them mid-flight.
  for (int i = 0; i < 1000 && server.hits("/hang") < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  engine::Http::Shutdown();
  // One run must deliver all three endings, so they have to be queued by the time Shutdown
  // returns.
  engine::MainThread::RunPending();
  for (auto& r : reqs) {
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "aborted: HTTP client shut down");
  }
  // A shutdown still reports to the callbacks, whereas abort() on a single request skips its own.
  EXPECT_EQ(calls, 3);
  engine::Http::Shutdown();  // twice is harmless

  server.serve("/a", Route(200, "again"));
  // No explicit restart is needed: the next Get brings the client up again.
  auto req = Get(server.url("/a"));
  ASSERT_TRUE(RunUntilDone(*req));
  EXPECT_EQ(req->text(), "again");
}

TEST_F(HttpTest, ExitWithTransfersInFlightIsClean) {
  // This style starts the test binary afresh for the child instead of only forking. A plain fork
  // copies just the calling thread, and the server thread is already running here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  server.serve("/hang", Route(200, "never").delay(60000));
  // std::exit does not destroy locals, so the request is still held and in flight when static
  // destructors run. Exit code 3 tells a request that never reached the server from a failed
  // shutdown.
  EXPECT_EXIT(
      {
        auto req = Get(server.url("/hang"));
        for (int i = 0; i < 1000 && server.hits("/hang") < 1; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::exit(server.hits("/hang") == 1 ? 0 : 3);  // static destructors stop the client
      },
      ::testing::ExitedWithCode(0), "");
}

// libcurl is opened at the first request: the real library resolves, anything else says what is missing.
TEST(CurlLibraryTest, OpensEveryEntryPointOrSaysWhatIsMissing) {
  engine::CurlLibrary api;
  std::string error;
  ASSERT_TRUE(engine::openCurlLibrary("libcurl.so.4", api, error)) << error;
  EXPECT_NE(api.easy_setopt, nullptr);
  EXPECT_NE(api.multi_cleanup, nullptr);
  // Calls through the loaded pointer, which shows more than that it is set.
  EXPECT_STREQ(api.easy_strerror(CURLE_OK), "No error");

  engine::CurlLibrary none;
  EXPECT_FALSE(engine::openCurlLibrary("libcurl-absent.so.9", none, error));
  EXPECT_THAT(error, HasSubstr("cannot open libcurl-absent.so.9"));
  EXPECT_EQ(none.easy_init, nullptr) << "nothing half-filled";
  // This library opens but lacks the curl functions, so the failure comes from the symbol lookup
  // instead of the opening, and the message names the missing entry point.
  EXPECT_FALSE(engine::openCurlLibrary("libz.so.1", none, error));
  EXPECT_EQ(error, "libz.so.1 has no curl_global_init");
}

}  // namespace
