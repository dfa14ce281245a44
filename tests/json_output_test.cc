// zarizo --json and --summary: whole JSON lines for each kind of file, and
// every line of a run over hostile names read back by a real JSON parser
// (python3's json module; the test skips where there is none).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "program_runner.h"

namespace {

// 2001-09-09 01:46:40 UTC.
constexpr std::time_t FILE_TIME = 1000000000;

std::string python3() {
  for (const char* path : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
    if (std::FILE* f = std::fopen(path, "rb")) {
      std::fclose(f);
      return path;
    }
  }
  return {};
}

// Parses each line of standard input as one JSON object and writes, for
// each, its path (decoded from base64 when it came as path_bytes) in hex,
// its format or action and reason, the bytes of new_path, Make and error in
// hex, and whether it has a message; or "summary" and the counts.
constexpr char READ_BACK[] = R"(
import base64, json, sys
def field(o, key):
    if key + "_bytes" in o:
        assert key not in o, "a field and its bytes"
        return base64.b64decode(o[key + "_bytes"], validate=True)
    value = o.get(key)
    return None if value is None else value.encode("utf-8")
data = sys.stdin.buffer.read()
assert data.endswith(b"\n") and b"\r" not in data, "lines end with LF alone"
for raw in data.split(b"\n")[:-1]:
    o = json.loads(raw.decode("utf-8"))
    assert isinstance(o, dict)
    if "summary" in o:
        s = o["summary"]
        print("summary", s["files"], s["OK"], s["BAD"], s["not_picture"], s["failed"],
              s["renamed"], s["restored"], s["listed"], json.dumps(s["formats"], sort_keys=True))
        continue
    words = [field(o, "path").hex()]
    for key in ("format", "action", "reason"):
        if key in o:
            words.append(o[key] or "-")
    for key in ("new_path", "Make", "error"):
        value = field(o, key)
        if value is not None:
            words.append(key + "=" + value.hex())
    message = field(o, "message")
    if message is not None:
        assert message and b"\n" not in message
        words.append("message")
    print(" ".join(words))
)";

std::string hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    out += "0123456789abcdef"[c >> 4];
    out += "0123456789abcdef"[c & 15];
  }
  return out;
}

}  // namespace

// Each kind of object, whole: an Exif picture dated by DateTimeOriginal, a
// BAD PNG with its fault, a file that is no picture, one that is missing,
// and the summary object last.
TEST(JsonOutput, InfoObjectsAreWholeLines) {
  ScratchDir dir;
  dir.write("e.jpg", read_sample("sample-exif.jpg"));
  dir.write("d.png", read_sample("damaged.png"));
  dir.write("t.txt", "text");
  for (const char* name : {"e.jpg", "d.png", "t.txt"})
    ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/" + name, FILE_TIME));

  ProgramResult r =
      run_utc("zarizo", {"--json", "--summary", "e.jpg", "d.png", "t.txt", "gone.jpg"}, dir.path());
  EXPECT_EQ(r.exit_code, 2);  // the missing file
  EXPECT_EQ(r.raw_out,
            "{\"path\":\"e.jpg\",\"format\":\"exif\",\"label\":\"Exif(JPEG):\",\"width\":16,"
            "\"height\":12,\"verdict\":\"OK\",\"date\":\"2002-03-05T12:34:56\","
            "\"date_source\":\"exif-original\",\"ExifVersion\":\"02.20\","
            "\"ExifDate\":\"2002:03:05 12:34:56\",\"Make\":\"Kamera\",\"Model\":\"K-1\"}\n"
            "{\"path\":\"d.png\",\"format\":\"png\",\"label\":\"PNG:\",\"width\":16,\"height\":12,"
            "\"verdict\":\"BAD\",\"fault\":{\"reason\":\"length-past-end\",\"offset\":100},"
            "\"date\":\"2001-09-09T01:46:40\",\"date_source\":\"file-time\"}\n"
            "{\"path\":\"t.txt\",\"format\":null,\"verdict\":null}\n"
            "{\"path\":\"gone.jpg\",\"error\":\"" +
                platform::name_as_utf8(open_failure_text(dir.path(), "gone.jpg")) +
                "\"}\n"
                "{\"summary\":{\"files\":4,\"OK\":1,\"BAD\":1,\"not_picture\":1,\"failed\":1,"
                "\"renamed\":0,\"restored\":0,\"listed\":0,\"formats\":{\"png\":1,\"exif\":1}}}\n");
  EXPECT_EQ(r.err, "");

  // -D: the file's time names the picture, whatever its Exif date.
  ProgramResult by_file = run_utc("zarizo", {"--json", "-D", "e.jpg"}, dir.path());
  EXPECT_EQ(by_file.out,
            "{\"path\":\"e.jpg\",\"format\":\"exif\",\"label\":\"Exif(JPEG):\",\"width\":16,"
            "\"height\":12,\"verdict\":\"OK\",\"date\":\"2001-09-09T01:46:40\","
            "\"date_source\":\"file-time\",\"ExifVersion\":\"02.20\","
            "\"ExifDate\":\"2002:03:05 12:34:56\",\"Make\":\"Kamera\",\"Model\":\"K-1\"}\n");
}

// Every format its id and the label of its report line, bytes from the file
// included (MAG's machine code), without the tab; the Exif items of the
// line under their own names.
TEST(JsonOutput, InfoObjectsOfEachSample) {
  struct Case {
    const char* sample;
    const char* fields;  // from "format" to "verdict"
    const char* items;   // after "date_source"
  };
  const Case cases[] = {
      {"sample.bmp", R"("format":"bmp","label":"BMP:","width":10,"height":7)", ""},
      {"sample.gif", R"("format":"gif","label":"GIF(GIF89a):","width":16,"height":12)", ""},
      {"sample-jfif.jpg", R"("format":"jpeg","label":"JPEG(JFIF):","width":16,"height":12)", ""},
      {"sample-le.tif", R"("format":"tiff","label":"TIFF(LE):","width":16,"height":12)",
       R"(,"ImageDescription":"sample picture")"},
      {"sample.mag", R"("format":"mag","label":"MAG(PC98):","width":8,"height":2)", ""},
      {"sample.mng", R"("format":"mng","label":"MNG:","width":4,"height":4)", ""},
      {"sample.pct", R"("format":"pict","label":"Macintosh PICT:","width":64,"height":4)", ""},
      {"sample.pcx", R"("format":"pcx","label":"PC Paintbrush image:","width":8,"height":4)", ""},
      {"sample.xcf", R"("format":"xcf","label":"GIMP XCF image data:","width":4,"height":3)", ""},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    dir.write(c.sample, read_sample(c.sample));
    ASSERT_TRUE(platform::testing::set_file_time(dir.path() + "/" + c.sample, FILE_TIME));
    ProgramResult r = run_utc("zarizo", {"--json", c.sample}, dir.path());
    EXPECT_EQ(r.out,
              std::string(R"({"path":")") + c.sample + "\"," + c.fields +
                  R"(,"verdict":"OK","date":"2001-09-09T01:46:40","date_source":"file-time")" +
                  c.items + "}\n");
  }
  // A Shift-JIS maker's name (the same length as the sample's "Kamera")
  // comes as its bytes; on Windows, in code page 932, as its characters.
  std::string exif = read_sample("sample-exif.jpg");
  size_t at = exif.find("Kamera");
  ASSERT_NE(at, std::string::npos);
  exif.replace(at, 6, "\x83\x4a\x83\x81\x83\x89");
  dir.write("sjis.jpg", exif);
  ProgramResult r = run_utc("zarizo", {"--json", "sjis.jpg"}, dir.path());
  EXPECT_EQ(r.out,
            R"({"path":"sjis.jpg","format":"exif","label":"Exif(JPEG):","width":16,"height":12,)"
            R"("verdict":"OK","date":"2002-03-05T12:34:56","date_source":"exif-original",)"
            R"("ExifVersion":"02.20","ExifDate":"2002:03:05 12:34:56",)" +
                std::string(platform::testing::is_windows()
                                ? "\"Make\":\"\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9\","
                                : R"("Make_bytes":"g0qDgYOJ",)") +
                R"("Model":"K-1"})"
                "\n");
}

// Rename, its dry run, Restore and Html: one object for each word, the
// human text of a picture left or failed in its message, nothing said
// beside them; the summary counts what was done.
TEST(JsonOutput, ObjectsOfTheModesThatChangeNames) {
  ScratchDir dir;
  dir.write("a.png", read_sample("sample.png"));
  dir.write("b.png", read_sample("sample.png"));
  dir.write("c.png", read_sample("damaged.png"));
  dir.write("t.txt", "text");
  dir.write("r-b.png", "taken");
  const std::vector<std::string> words = {"a.png", "b.png", "c.png", "t.txt"};
  auto args = [&](std::vector<std::string> options) {
    options.insert(options.end(), words.begin(), words.end());
    return options;
  };
  const std::string left_text = R"({"path":"t.txt","action":"left","reason":"not-a-picture",)"
                                R"("message":"[t.txt] it is not a picture"})"
                                "\n";

  ProgramResult plan =
      run_utc("diziv", args({"--json", "--summary", "-n", "-f", "r-%b"}), dir.path());
  EXPECT_EQ(plan.exit_code, 2);
  EXPECT_EQ(plan.err, "");
  EXPECT_EQ(plan.out,
            R"({"path":"a.png","new_path":"r-a.png","action":"would-rename"})"
            "\n"
            R"({"path":"b.png","new_path":"r-b.png","action":"failed","reason":"exists",)"
            R"("message":"[b.png] the new name [r-b.png] exists"})"
            "\n"
            R"({"path":"c.png","new_path":"r-c.bad.png","action":"would-rename"})"
            "\n" +
                left_text +
                R"({"summary":{"files":4,"OK":2,"BAD":1,"not_picture":1,"failed":1,"renamed":0,)"
                R"("restored":0,"listed":0,"formats":{"png":3}}})"
                "\n");

  ProgramResult run = run_utc("diziv", args({"--json", "--summary", "-f", "r-%b"}), dir.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            R"({"path":"a.png","new_path":"r-a.png","action":"renamed"})"
            "\n"
            R"({"path":"b.png","new_path":"r-b.png","action":"failed","reason":"exists",)"
            "\"message\":\"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE5\x90\x8D r-b.png "
            "\xE3\x81\xAF\xE6\x97\xA2\xE3\x81\xAB\xE5\xAD\x98\xE5\x9C\xA8\xE3\x81\x97\xE3\x81\xA6"
            "\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99\xEF\xBC\x8E\"}\n"
            R"({"path":"c.png","new_path":"r-c.bad.png","action":"renamed"})"
            "\n" +
                left_text +
                R"({"summary":{"files":4,"OK":2,"BAD":1,"not_picture":1,"failed":1,"renamed":2,)"
                R"("restored":0,"listed":0,"formats":{"png":3}}})"
                "\n");

  ProgramResult back = run_utc(
      "diziv", {"-o", "--json", "--summary", "-f", "r-%b", "r-a.png", "r-c.bad.png"}, dir.path());
  EXPECT_EQ(back.exit_code, 0);
  EXPECT_EQ(back.err, "");
  EXPECT_EQ(back.out,
            R"({"path":"r-a.png","new_path":"a.png","action":"restored"})"
            "\n"
            R"({"path":"r-c.bad.png","new_path":"c.png","action":"restored"})"
            "\n"
            R"({"summary":{"files":2,"OK":1,"BAD":1,"not_picture":0,"failed":0,"renamed":0,)"
            R"("restored":2,"listed":0,"formats":{"png":2}}})"
            "\n");

  ProgramResult page =
      run_utc("zuveve", {"--json", "--summary", "a.png", "t.txt", "gone.png"}, dir.path());
  EXPECT_EQ(page.exit_code, 2);
  EXPECT_EQ(page.err, "");
  EXPECT_EQ(page.out, R"({"path":"a.png","action":"listed"})"
                      "\n" +
                          left_text + R"({"path":"gone.png","error":")" +
                          platform::name_as_utf8(open_failure_text(dir.path(), "gone.png")) +
                          "\"}\n"
                          R"({"summary":{"files":3,"OK":1,"BAD":0,"not_picture":1,"failed":1,)"
                          R"("renamed":0,"restored":0,"listed":1,"formats":{"png":1}}})"
                          "\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "b.png", "c.png", "diziv.CNT", "r-b.png",
                                                  "t.txt", "zuveve.html"}));
}

// A tree or a list: each object's path is the file's path from the start
// directory, a rename's new path beside it; the list's names passed over
// (missing, empty) are error objects, nothing said beside them; a missing
// name has the C library's text, as the list's names are said.
TEST(JsonOutput, TreeAndListRunsNameFilesFromTheStart) {
  ScratchDir dir;
  dir.write("sub/a.png", tiny_png(1, 1));
  dir.write("sub/deep/b.png", tiny_png(1, 1));
  dir.write("list", "sub/a.png\nsub/none.png\n\n");
  ProgramResult plan =
      run_utc("diziv", {"--json", "-n", "--recursive", "-f", "r-%b", "sub"}, dir.path());
  EXPECT_EQ(plan.err, "");
  EXPECT_EQ(plan.out,
            R"({"path":"sub/a.png","new_path":"sub/r-a.png","action":"would-rename"})"
            "\n"
            R"({"path":"sub/deep/b.png","new_path":"sub/deep/r-b.png","action":"would-rename"})"
            "\n");
  ProgramResult listed =
      run_utc("diziv", {"--json", "-n", "-f", "r-%b", "--files-from", "list"}, dir.path());
  EXPECT_EQ(listed.exit_code, 2);
  EXPECT_EQ(listed.err, "");
  EXPECT_EQ(listed.out, R"({"path":"sub/a.png","new_path":"sub/r-a.png","action":"would-rename"})"
                        "\n"
                        R"({"path":"sub/none.png","error":")" +
                            platform::name_as_utf8(platform::error_text(ENOENT)) +
                            "\"}\n"
                            R"({"path":"list:3","error":"an empty name"})"
                            "\n");
}

// Without --json, the summary is one line on standard error after the
// unchanged report lines.
TEST(JsonOutput, SummaryLineGoesToStandardError) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(2, 3));
  dir.write("t.txt", "text");
  ProgramResult plain = run_utc("zarizo", {"a.png", "t.txt"}, dir.path());
  ProgramResult r = run_utc("zarizo", {"--summary", "a.png", "t.txt"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, plain.out);
  EXPECT_EQ(r.err,
            "summary: files=2 OK=1 BAD=0 not_picture=1 failed=0 renamed=0 restored=0 listed=0 "
            "png=1\n");
}

// Names with quotes, backslashes, control characters (C0, DEL, C1),
// Shift-JIS and other bytes that are no UTF-8, and a maker's name in
// Shift-JIS: every line of every mode parses, and every name and text comes
// back byte for byte.
TEST(JsonOutput, EveryLineOverHostileNamesParses) {
  if (platform::testing::is_windows()) GTEST_SKIP() << "these names are POSIX file names";
  const std::string parser = python3();
  if (parser.empty()) GTEST_SKIP() << "no python3 to read the lines back";
  const std::vector<std::string> names = {
      "q\"uote.png",          "back\\slash.png",   "tab\there.png",
      "nl\nline.png",         "c\x01\x1f\x7f.png", "c1\xC2\x85.png",
      "\x83\x5e\x83\x43.png",  // Shift-JIS
      "\xE5\x86\x99.png",      // UTF-8
      "\xff\xfe.txt",         "\xC0\xAF.png",      "\x83\x4a.jpg"};
  std::string exif = read_sample("sample-exif.jpg");
  exif.replace(exif.find("Kamera"), 6, "\x83\x4a\x83\x81\x83\x89");
  const std::string make = " Make=834a83818389";
  ScratchDir dir;
  dir.write("read_back.py", READ_BACK);
  auto read_back = [&](const std::string& program, std::vector<std::string> args) {
    ProgramResult r = run_utc(program, args, dir.path());
    EXPECT_EQ(r.err, "") << program;
    ProgramResult read = run_program_as(parser, {"read_back.py"}, dir.path(), r.raw_out);
    EXPECT_EQ(read.err, "") << program;
    return read.out;
  };
  std::vector<std::string> words = {"--json", "--summary"};
  std::vector<std::string> renamed = {"-o", "--json", "--summary", "-f", "r-%b"};
  std::string info, plan, run, back, page;
  for (const std::string& name : names) {
    bool text = name.ends_with(".txt"), jpeg = name.ends_with(".jpg");
    dir.write(name, text ? "no picture" : jpeg ? exif : tiny_png(1, 1));
    words.push_back(name);
    std::string path = hex(name);
    if (text) {
      info += path + " -\n";
      plan += path + " left not-a-picture message\n";
      run += path + " left not-a-picture message\n";
      page += path + " left not-a-picture message\n";
      continue;
    }
    std::string new_name = "r-" + name;
    info += path + (jpeg ? " exif" + make : " png") + "\n";
    plan += path + " would-rename new_path=" + hex(new_name) + "\n";
    run += path + " renamed new_path=" + hex(new_name) + "\n";
    back += hex(new_name) + " restored new_path=" + path + "\n";
    page += path + " listed\n";
    renamed.push_back(new_name);
  }
  auto with = [&](std::vector<std::string> options) {
    options.insert(options.end(), words.begin(), words.end());
    return options;
  };
  EXPECT_EQ(read_back("zarizo", words),
            info + "summary 11 10 0 1 0 0 0 0 {\"exif\": 1, \"png\": 9}\n");
  EXPECT_EQ(read_back("zuveve", words),
            page + "summary 11 10 0 1 0 0 0 10 {\"exif\": 1, \"png\": 9}\n");
  EXPECT_EQ(read_back("diziv", with({"-n", "-f", "r-%b"})),
            plan + "summary 11 10 0 1 0 0 0 0 {\"exif\": 1, \"png\": 9}\n");
  EXPECT_EQ(read_back("diziv", with({"-f", "r-%b"})),
            run + "summary 11 10 0 1 0 10 0 0 {\"exif\": 1, \"png\": 9}\n");
  EXPECT_EQ(read_back("diziv", renamed),
            back + "summary 10 10 0 0 0 0 10 0 {\"exif\": 1, \"png\": 9}\n");
}

// A write error on standard output ends the run of every mode with exit
// code 3 and a message.
TEST(JsonOutput, WriteErrorEndsEveryMode) {
  if (platform::testing::is_windows()) GTEST_SKIP() << "no /dev/full";
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  for (const char* run :
       {"zarizo --json a.png a.png", "zarizo --summary --json a.png", "diziv -n --json a.png a.png",
        "zuveve -n --json a.png", "zuveve --json a.png"}) {
    std::string command = "cd '" + dir.path() + "' && '" + std::string(PROGRAM_DIR) + "/" + run +
                          " >/dev/full 2>err.txt; echo $? >rc.txt";
    // The program's name ends at its first blank.
    command.replace(command.find(' ', command.find(PROGRAM_DIR)), 1, "' ");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read("rc.txt"), "3\n") << run;
    EXPECT_EQ(dir.read("err.txt"), "standard output: " + std::string(std::strerror(ENOSPC)) + "\n")
        << run;
  }
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.png", "err.txt", "rc.txt"}));
}

// The questions of -v and -V with no terminal to ask on are option errors
// that change nothing.
TEST(JsonOutput, RunsThatCannotWriteJsonAreOptionErrors) {
  ScratchDir dir;
  dir.write("a.png", tiny_png(1, 1));
  const std::vector<std::vector<std::string>> cases = {{"diziv", "--json", "-v", "a.png"},
                                                       {"diziv", "-V", "--json", "a.png"},
                                                       {"zarizo", "--json", "-v", "a.png"},
                                                       {"zarizo", "--json", "-V", "a.png"}};
  for (const std::vector<std::string>& c : cases) {
    ProgramResult r = run_utc(c[0], std::vector<std::string>(c.begin() + 1, c.end()), dir.path());
    EXPECT_EQ(r.exit_code, 3) << c[1] << c[2];
    EXPECT_EQ(r.out, "") << c[1] << c[2];
    EXPECT_NE(r.err, "") << c[1] << c[2];
  }
  EXPECT_EQ(dir.list(), std::vector<std::string>{"a.png"});
}
