#include "rename/undo_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fault_seam.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

// The undo file in a scratch directory, with the platform's file-changing
// calls failing where a test plans it.
class UndoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::fault::set_plan(""))
      GTEST_SKIP() << "the unit tests link the system file without the fault seam here";
    dir_ = platform::testing::make_temp_dir("undo-");
    std::unique_ptr<platform::Directory> files;
    ASSERT_TRUE(platform::open_directory(dir_, &files).ok());
    files_ = std::move(files);
  }
  void TearDown() override {
    platform::fault::set_plan("");
    undo_.close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string text() const {
    std::ifstream f(fs::path(dir_) / undo_.name(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  std::string dir_;
  std::shared_ptr<platform::Directory> files_;
  UndoFile undo_;
};

constexpr std::time_t MARCH_5_2002 = 1015338607;

TEST_F(UndoFileTest, FailingWritesLeaveNoCutLine) {
  platform::testing::set_env("TZ", "UTC");
  ASSERT_TRUE(undo_.create(files_, MARCH_5_2002).ok());
  EXPECT_EQ(undo_.name(), "U20020305143007.BAT");
  const std::string header = "rem 2002/03/05 14:30:07\r\n\r\n";
  ASSERT_TRUE(undo_.add("P1.png", "a.png").ok());

  // The next line's write fails for want of space: it is not in the file,
  // not even in part, and the lines before it stay.
  platform::fault::set_plan("fail:1:28");
  platform::Result r = undo_.add("P2.png", "b.png");
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(text(), header + "ren P1.png a.png\r\n");

  // A line whose rename then failed is taken back.
  platform::fault::set_plan("");
  ASSERT_TRUE(undo_.add("P3.png", "c.png").ok());
  ASSERT_TRUE(undo_.take_back().ok());
  ASSERT_TRUE(undo_.add("P4.png", "d.png").ok());
  EXPECT_EQ(text(), header + "ren P1.png a.png\r\nren P4.png d.png\r\n");
  platform::testing::set_env("TZ", nullptr);
}

TEST_F(UndoFileTest, AHeaderThatCannotBeWrittenLeavesNoFile) {
  platform::fault::set_plan("fail:2:13");  // the create goes through, the header not
  platform::Result r = undo_.create(files_, MARCH_5_2002);
  EXPECT_EQ(r.error, EACCES);
  EXPECT_FALSE(undo_.is_open());
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
