// A broken SFTP server for the upload tests: OpenSSH's sftp-server (the second argument) behind
// it, and one answer spoiled as the first argument says. sshd starts it as the SFTP subsystem, the
// client's packets on standard input and the answers on standard output.
//   status-without-code  the first WRITE never reaches the server; its answer is a STATUS cut
//                        short after the request's id, without the status code
//   huge-answer          the first WRITE never reaches the server; its answer claims 2 GiB and
//                        stops there
//   handle-cut-short     the answer to the first OPEN claims a longer handle than it holds
//   ends-at-write        the server ends at the first WRITE: sshd closes the channel while the
//                        connection stays
// Everything else passes through unchanged. It ends when either side closes.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace {

constexpr uint8_t kOpen = 3;
constexpr uint8_t kWrite = 6;
constexpr uint8_t kStatus = 101;
constexpr uint8_t kHandle = 102;

uint32_t get_u32(std::string_view bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

std::string u32(uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
  return out;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The whole packets at the front of `buffer`, taken out of it one at a time.
bool next_packet(std::string& buffer, std::string& packet) {
  if (buffer.size() < 9) return false;
  size_t size = 4 + get_u32(buffer);
  if (buffer.size() < size) return false;
  packet = buffer.substr(0, size);
  buffer.erase(0, size);
  return true;
}

struct Spoiler {
  std::string mode;
  bool spoiled = false;
  std::map<uint32_t, uint8_t> asked;  // request id -> type

  // What goes to the server (first) and what straight back to the client (second).
  std::pair<std::string, std::string> from_client(const std::string& packet) {
    uint8_t type = static_cast<uint8_t>(packet[4]);
    uint32_t id = get_u32(std::string_view(packet).substr(5, 4));
    asked[id] = type;
    if (spoiled || type != kWrite) return {packet, ""};
    if (mode == "status-without-code") {
      spoiled = true;
      return {"", u32(5) + static_cast<char>(kStatus) + u32(id)};
    }
    if (mode == "huge-answer") {
      spoiled = true;
      return {"", u32(0x7ffffff0) + static_cast<char>(kStatus) + u32(id)};
    }
    if (mode == "ends-at-write") ::_exit(0);
    return {packet, ""};
  }

  std::string from_server(std::string packet) {
    uint8_t type = static_cast<uint8_t>(packet[4]);
    uint32_t id = get_u32(std::string_view(packet).substr(5, 4));
    if (!spoiled && mode == "handle-cut-short" && type == kHandle && asked[id] == kOpen &&
        packet.size() >= 13) {
      spoiled = true;
      std::string longer = u32(get_u32(std::string_view(packet).substr(9, 4)) + 100);
      packet.replace(9, 4, longer);
    }
    return packet;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int to_server[2], from_server[2];
  if (::pipe(to_server) != 0 || ::pipe(from_server) != 0) return 1;
  pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    ::dup2(to_server[0], 0);
    ::dup2(from_server[1], 1);
    ::close(to_server[1]);
    ::close(from_server[0]);
    char* args[] = {argv[2], nullptr};
    ::execv(argv[2], args);
    ::_exit(127);
  }
  ::close(to_server[0]);
  ::close(from_server[1]);
  Spoiler spoiler;
  spoiler.mode = argv[1];
  std::string client_bytes, server_bytes, packet;
  char buffer[64 * 1024];
  for (bool open = true; open;) {
    pollfd waiting[2] = {{0, POLLIN, 0}, {from_server[0], POLLIN, 0}};
    if (::poll(waiting, 2, -1) < 0) break;
    if (waiting[0].revents != 0) {
      ssize_t n = ::read(0, buffer, sizeof buffer);
      if (n <= 0) break;
      client_bytes.append(buffer, static_cast<size_t>(n));
      while (open && next_packet(client_bytes, packet)) {
        auto [onward, back] = spoiler.from_client(packet);
        open = write_all(to_server[1], onward) && write_all(1, back);
      }
    }
    if (open && waiting[1].revents != 0) {
      ssize_t n = ::read(from_server[0], buffer, sizeof buffer);
      if (n <= 0) break;
      server_bytes.append(buffer, static_cast<size_t>(n));
      while (open && next_packet(server_bytes, packet)) {
        open = write_all(1, spoiler.from_server(packet));
      }
    }
  }
  ::close(to_server[1]);
  ::close(from_server[0]);
  ::waitpid(child, nullptr, 0);
  return 0;
}
