#ifndef PELKOR_UPLOAD_TCP_CONNECT_H_
#define PELKOR_UPLOAD_TCP_CONNECT_H_

#include <atomic>

#include "upload/site_address.h"

// A TCP connection to the address's host and port, tried on each of the host's addresses within
// `timeout_seconds` in all; returns the blocking socket. Fails with the text of connection_texts.h
// that fits: unknown host, refused, timed out, unreachable; or at once when `cancel` (may be
// null) turns true. The socket sends each write at once (TCP_NODELAY).
int tcp_connect(const SiteAddress& address, int timeout_seconds,
                const std::atomic<bool>* cancel = nullptr);

#endif  // PELKOR_UPLOAD_TCP_CONNECT_H_
