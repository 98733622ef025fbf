#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: one thread, one connection at a time, bounded in
// connections and lifetime, stopped by its destructor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace engine::testing {

class LocalHttpServer {
 public:
  // Gets the request path and returns the raw response bytes; "" closes without answering,
  // and "HANG" keeps the connection open without answering until the client closes it.
  using Handler = std::function<std::string(const std::string& path)>;

  explicit LocalHttpServer(Handler handler) : _handler(std::move(handler)) {
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(_fd, 16);
    socklen_t len = sizeof addr;
    getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { loop(); });
  }
  ~LocalHttpServer() {
    _stop = true;
    _thread.join();
    close(_fd);
  }

  int port() const { return _port; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  int served() const { return _served; }

  // A port on which nothing listens (bound, then closed).
  static int closed_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }

  static std::string reply(int status, const std::string& reason, const std::string& body,
                           const std::string& extra_headers = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extra_headers + "\r\n" + body;
  }

 private:
  void loop() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int connections = 0; !_stop && connections < 200;) {
      if (std::chrono::steady_clock::now() > deadline) break;
      pollfd p{_fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = accept(_fd, nullptr, nullptr);
      if (c < 0) continue;
      ++connections;
      serve(c);
      close(c);
    }
  }
  void serve(int c) {
    std::string request;
    char buf[2048];
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (request.find("\r\n\r\n") == std::string::npos && !_stop &&
           std::chrono::steady_clock::now() < until) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, size_t(n));
    }
    size_t sp1 = request.find(' ');
    size_t sp2 = request.find(' ', sp1 + 1);
    std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string out = _handler(path);
    ++_served;
    if (out.rfind("HANG", 0) == 0) {
      // Silent until the client gives up and closes.
      while (!_stop) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && recv(c, buf, sizeof buf, 0) <= 0) break;
      }
      return;
    }
    size_t sent = 0;
    while (sent < out.size() && !_stop) {
      ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client hung up (as it does past its body cap)
      sent += size_t(n);
    }
    shutdown(c, SHUT_WR);
    // Let the client read to the end before the socket closes.
    pollfd p{c, POLLIN, 0};
    ::poll(&p, 1, 200);
  }

  Handler _handler;
  int _fd = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<int> _served{0};
  std::thread _thread;
};

}  // namespace engine::testing
