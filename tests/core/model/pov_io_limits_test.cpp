// POV-Ray's own file-access settings for a run: the povray.conf text and the include
// folders an INI file names.

#include "core/model/pov_io_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(PovIoLimits, TheConfReadsTheGivenFoldersAndWritesOnlyTheRenderFolder) {
    const std::string conf = PovRestrictedConf(
        {"/home/a/my scenes", "/usr/share/povray-3.7/include", "/home/a/say \"hi\""},
        "/tmp/pebble-render-x1");
    EXPECT_EQ(conf, "[File I/O Security]\nrestricted\n"
                    "[Shellout Security]\nforbidden\n"
                    "[Permitted Paths]\n"
                    "read* = \"/home/a/my scenes\"\n"
                    "read* = \"/usr/share/povray-3.7/include\"\n"
                    "read* = '/home/a/say \"hi\"'\n"
                    "read+write* = \"/tmp/pebble-render-x1\"\n");
}

TEST(PovIoLimits, AFolderTheConfCannotSayIsLeftOut) {
    // POV-Ray cuts a conf line at any semicolon, and a quote ends the name.
    for (const std::string odd : {"/a;b", "/q\"u'o", "/line\nbreak", ""}) {
        SCOPED_TRACE(odd);
        const std::string conf = PovRestrictedConf({odd}, odd);
        EXPECT_EQ(conf.find("read"), std::string::npos) << conf;
    }
}

TEST(PovIoLimits, LibraryPathsAreReadFromAnIni) {
    const std::string ini = "; a comment Library_Path=/no\n"
                            "Width = 800\r\n"
                            "Library_Path=\"/usr/share/povray-3.7\"\n"
                            "library_path = /home/a/inc ; mine\n"
                            "LIBRARY_PATH='quoted'\n"
                            "Library_Path=\n"
                            "Library_Paths=/not/this\n";
    EXPECT_EQ(PovIniLibraryPaths(ini),
              (std::vector<std::string>{"/usr/share/povray-3.7", "/home/a/inc", "quoted"}));
}

} // namespace
