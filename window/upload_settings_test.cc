// What the upload dialog keeps in upload.conf: the address it writes, and the number of
// connections the user may write there, which a later save keeps.
#include "window/upload_settings.h"

#include <gtest/gtest.h>

#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

TEST(UploadSettingsTest, TheConnectionsTheUserWroteStayAndAreHeldToWhatTheUploadTakes) {
  TempDir dir;
  ScopedEnv config("XDG_CONFIG_HOME", dir.file("config"));
  EXPECT_EQ(load_upload_connections(), 4);
  save_upload_address("sftp://anna@tarhely.hu/www");
  write_file(settings_folder() + "/upload.conf",
             read_file(settings_folder() + "/upload.conf") + "upload_connections=2\n");
  save_upload_address("sftp://anna@masik.hu/www");
  EXPECT_EQ(load_upload_address(), "sftp://anna@masik.hu/www");
  EXPECT_EQ(load_upload_connections(), 2);
  struct Case {
    const char* line;
    int connections;
  } cases[] = {{"upload_connections=1", 1}, {"upload_connections=99", 16},
               {"upload_connections=0", 1}, {"upload_connections=sok", 4},
               {"upload_connections=", 4},  {"upload_connections=-3", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write_file(settings_folder() + "/upload.conf", std::string(c.line) + "\n");
    EXPECT_EQ(load_upload_connections(), c.connections);
  }
}

}  // namespace
