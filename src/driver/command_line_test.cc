#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "core/messages.h"

namespace {

struct Parsed {
  OptionResult result;
  Options options;
};

Parsed parse(const std::string& program, std::vector<std::string> args) {
  Parsed p;
  p.options.program_name = program;
  p.options.mode = mode_of_program(program);
  args.insert(args.begin(), "/usr/bin/" + program);
  p.result = read_options(args, p.options);
  return p;
}

}  // namespace

TEST(CommandLine, ProgramNameAndMode) {
  EXPECT_EQ(mode_of_program("zarizo"), Mode::Info);
  EXPECT_EQ(mode_of_program("DIZIV"), Mode::Rename);
  EXPECT_EQ(mode_of_program("ZuVeVe"), Mode::Html);
  EXPECT_EQ(mode_of_program("other"), Mode::None);
}

TEST(CommandLine, ModeOptionsApplyInOrder) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    Mode mode;
  } cases[] = {
      {"diziv", {"-r"}, Mode::Restore},       {"diziv", {"-o"}, Mode::Restore},
      {"diziv", {"-h"}, Mode::Rename},        {"zarizo", {"-h", "-o", "-r"}, Mode::Info},
      {"zuveve", {"-i", "-o"}, Mode::Html},   {"other", {}, Mode::Info},
      {"other", {"-r", "-o"}, Mode::Restore}, {"other", {"-o", "-r"}, Mode::Restore},
      {"other", {"-h", "-o"}, Mode::Html},    {"other", {"-i", "-h"}, Mode::Info},
      {"other", {"-r"}, Mode::Rename},        {"DIZIV", {"-r"}, Mode::Restore},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.program, c.args);
    EXPECT_TRUE(p.result.ok);
    EXPECT_EQ(p.options.mode, c.mode) << c.program << " " << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, SettingOptions) {
  EXPECT_EQ(parse("diziv", {}).options.date_source, DateSource::ExifForNameAndTime);
  EXPECT_EQ(parse("diziv", {"-D1"}).options.date_source, DateSource::ExifForName);
  EXPECT_EQ(parse("diziv", {"-D2"}).options.date_source, DateSource::ExifForNameAndTime);
  EXPECT_EQ(parse("diziv", {"-D"}).options.date_source, DateSource::FileTime);
  EXPECT_EQ(parse("diziv", {"-D3"}).options.date_source, DateSource::FileTime);
  EXPECT_EQ(parse("diziv", {"-verbose"}).options.verbosity, Verbosity::ConfirmTemplate);
  EXPECT_EQ(parse("diziv", {"-v", "-V"}).options.verbosity, Verbosity::ConfirmEach);
  EXPECT_TRUE(parse("diziv", {"-u"}).options.make_undo);

  Parsed p = parse("diziv", {"a.jpg", "-fx", "abc", "b.jpg"});
  EXPECT_TRUE(p.result.ok);
  EXPECT_EQ(p.options.name_template, "abc.%e");
  EXPECT_FALSE(p.options.template_from_file);
  EXPECT_EQ(parse("diziv", {"-f", "abc.%e"}).options.name_template, "abc.%e");
  EXPECT_EQ(parse("diziv", {"-f", "%e"}).options.name_template, "%e.%e");
  EXPECT_TRUE(parse("diziv", {}).options.template_from_file);
  // The template after -f is never read as an option.
  EXPECT_TRUE(parse("diziv", {"-f", "-x"}).result.ok);
}

TEST(CommandLine, Errors) {
  std::string long_template(1021, 'a');  // 1024 bytes with ".%e"
  struct Case {
    std::string program;
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {"zarizo", {"-x"}, 3, messages::UNKNOWN_OPTION.c_str()},
      {"zarizo", {"-"}, 3, messages::UNKNOWN_OPTION.c_str()},
      {"zarizo", {"-d"}, 3, messages::UNKNOWN_OPTION.c_str()},
      {"zarizo", {"-F", "x"}, 3, messages::UNKNOWN_OPTION.c_str()},
      {"diziv", {"-f"}, 3, messages::UNKNOWN_OPTION.c_str()},
      {"diziv", {"-f", "a", "-f", "b"}, 0, messages::TOO_MANY_FORMATS.c_str()},
      {"zarizo", {"-f", "a/b"}, 3, messages::BAD_FORMAT.c_str()},
      {"zuveve", {"-f", "%b"}, 3, messages::BAD_FORMAT.c_str()},
      {"diziv", {"-f", "%b.%e"}, 3, messages::BAD_FORMAT.c_str()},
      {"diziv", {"-f", long_template}, 3, messages::BAD_FORMAT.c_str()},
  };
  for (const char* bad : {"\\", "/", ":", ";", "*", "?", "\"", "<", ">", "|"}) {
    Parsed p = parse("diziv", {"-f", std::string("x") + bad});
    EXPECT_FALSE(p.result.ok) << bad;
    EXPECT_EQ(p.result.exit_code, 3);
  }
  for (const Case& c : cases) {
    Parsed p = parse(c.program, c.args);
    EXPECT_FALSE(p.result.ok) << testing::PrintToString(c.args);
    EXPECT_EQ(p.result.exit_code, c.exit_code);
    EXPECT_STREQ(p.result.message, c.message);
  }
  EXPECT_TRUE(parse("diziv", {"-f", std::string(1020, 'a')}).result.ok);
}

TEST(CommandLine, FileArgumentsAndDirectories) {
  EXPECT_EQ(
      file_arguments(std::vector<std::string>{"p", "a", "-v", "-f", "t", "b", "-fx", "u", "c"}),
      (std::vector<std::string>{"a", "b", "c"}));
}
