#ifndef PELKOR_UPLOAD_SERVER_TEXT_H_
#define PELKOR_UPLOAD_SERVER_TEXT_H_

#include <string>
#include <string_view>

// What a server says is data: its error messages, banners and listed names come from whoever
// runs it, and a control character in them could rewrite the user's terminal or fake a line of
// the summary.

// The text without its control characters (C0, DEL and the C1 range written in UTF-8); every
// server text passes through here before it reaches a message, a terminal or a log.
std::string printable_server_text(std::string_view text);

// Whether a listed name may stand for a file of the covers folder: not empty, not "." or "..",
// and without a slash, a backslash, a NUL or another control character. Any other name is never
// used as a path, never counts as a cover and is never removed.
bool is_plain_remote_name(std::string_view name);

#endif  // PELKOR_UPLOAD_SERVER_TEXT_H_
