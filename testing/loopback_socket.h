#ifndef PELKOR_TESTING_LOOPBACK_SOCKET_H_
#define PELKOR_TESTING_LOOPBACK_SOCKET_H_

#include <netinet/in.h>

#include <string_view>

// The sockets of the tests' own stand-ins for servers, on 127.0.0.1 only.

// 127.0.0.1 at `port` (0: any the kernel gives).
sockaddr_in loopback_address(int port);

// A socket listening on 127.0.0.1 at a port nothing used, which `port` receives; throws
// std::runtime_error when there is none.
int listen_on_loopback(int& port);

// Sends and receives on `fd` wait `seconds` at the most, so that a peer that stopped reading or
// writing cannot hold the test.
void bound_socket_waits(int fd, int seconds);

// Sends all of `bytes`; false when the peer is gone or the wait ran out.
bool send_all(int fd, std::string_view bytes);

#endif  // PELKOR_TESTING_LOOPBACK_SOCKET_H_
