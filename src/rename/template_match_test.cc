#include "rename/template_match.h"

#include <gtest/gtest.h>

#include <vector>

#include "rename/rename.h"
#include "rename/template_expand.h"

namespace {

struct MatchCase {
  const char* templ;
  const char* name;
  MatchRule rule;
  bool fits;
  const char* base_name;  // the capture, "orig" for none
};

TEST(MatchTemplate, Table) {
  // R restores (the whole name), H is the page's, N renames.
  const MatchRule R = MatchRule::Whole, H = MatchRule::Strict, N = MatchRule::SharedSeparatorFits;
  const MatchCase cases[] = {
      // The worked example and its damaged twin.
      {DEFAULT_TEMPLATE, "20020305-DSC0001-img640x480.JPG", R, true, "DSC0001"},
      {DEFAULT_TEMPLATE, "20020305-DSC0001-img640x480.bad.JPG", R, true, "DSC0001"},
      {DEFAULT_TEMPLATE, "20020305-DSC0001-img640x480.JPG", H, true, "DSC0001"},
      // Token by token, text left over in a token is ignored; restoring
      // holds the whole name.
      {DEFAULT_TEMPLATE, "20020305-DSC0001-img640x480zz.jpg", H, true, "DSC0001"},
      {DEFAULT_TEMPLATE, "20020305-DSC0001-img640x480zz.jpg", R, false, "orig"},
      // A separator inside the embedded base name adds a token; restoring
      // lets "%b" take it.
      {DEFAULT_TEMPLATE, "20020305-a-b-img640x480.jpg", H, false, "orig"},
      {DEFAULT_TEMPLATE, "20020305-a-b-img640x480.jpg", R, true, "a-b"},
      {DEFAULT_TEMPLATE, "20020305-my.trip.2019-img8x8.jpg", R, true, "my.trip.2019"},
      {DEFAULT_TEMPLATE, "20020305-my.trip.2019-img8x8.bad.jpg", R, true, "my.trip.2019"},
      {DEFAULT_TEMPLATE, "20020305-x.bad-img8x8.jpg", R, true, "x.bad"},
      {DEFAULT_TEMPLATE, "20020305-100%-img8x8.jpg", R, true, "100%"},
      // The shortest capture that lets the rest fit.
      {DEFAULT_TEMPLATE, "20020305-a-img-img8x8.jpg", R, true, "a-img"},
      {DEFAULT_TEMPLATE, "20020305-a-img1x1-img8x8.jpg", R, true, "a-img1x1"},
      {"%b%n.%e", "12.jpg", R, true, "1"},
      {"%b-%b.%e", "a-b-c.jpg", R, true, "b-c"},  // the last "%b" gives the name
      // "%b" is empty only when nothing else fits: a name that was only an
      // extension.
      {DEFAULT_TEMPLATE, "20020305--img8x8.jpg", R, true, ""},
      {"P%n_%b.%e", "P1_.bad.jpg", R, true, ""},
      // A name without a "." ends in the "." of an empty "%e".
      {DEFAULT_TEMPLATE, "20020305-photo-img8x8.", R, true, "photo"},
      {DEFAULT_TEMPLATE, "20020305-photo-img8x8.", H, false, "orig"},
      {DEFAULT_TEMPLATE, "20020305-photo-img8x8", R, false, "orig"},
      {DEFAULT_TEMPLATE, "20021305-DSC0001-img640x480.jpg", R, false, "orig"},
      // When renaming, a shared separator counts as renamed already.
      {DEFAULT_TEMPLATE, "my-photo.jpg", N, true, "orig"},
      {DEFAULT_TEMPLATE, "IMG_0001.JPG", N, false, "orig"},
      {DEFAULT_TEMPLATE, "20020305", R, false, "orig"},
      // %e
      {"IMG%n.%e", "IMG1.JPEG", R, true, "orig"},
      {"IMG%n.%e", "IMG1.Jpe", R, true, "orig"},
      {"IMG%n.%e", "IMG1.tiff", R, true, "orig"},
      {"IMG%n.%e", "IMG1.jpgx", R, true, "orig"},
      {"IMG%n.%e", "IMG1.txt", R, false, "orig"},
      {"IMG%n.%e", "IMG.jpg", R, false, "orig"},
      // %x
      {"s%x.%e", "s640x480.png", R, true, "orig"},
      {"s%X.%e", "s640x480.png", R, true, "orig"},
      {"s%x.%e", "s640X480.png", R, true, "orig"},
      {"s%x.%e", "s12345x1.png", H, false, "orig"},
      {"s%x.%e", "s12345x1.png", R, true, "orig"},
      {"s%x.%e", "s4294967295x2147483647.png", R, true, "orig"},
      {"s%x.%e", "s12345678901x1.png", R, false, "orig"},
      {"s%x.%e", "s1x12345678901.png", R, false, "orig"},
      {"s%x.%e", "sx1.png", R, false, "orig"},
      {"s%x.%e", "s640-480.png", R, false, "orig"},
      // Zero-filled counters match like %n, in every mode.
      {"IMG%3n.%e", "IMG042.JPG", R, true, "orig"},
      {"IMG%3n.%e", "IMG1234567.JPG", N, true, "orig"},
      {"IMG%3n.%e", "IMGabc.JPG", N, false, "orig"},
      // Dates and times: digit counts and ranges.
      {"%Y%m%d.%e", "20020229.gif", R, true, "orig"},
      {"%Y%m%d.%e", "20021301.gif", R, false, "orig"},
      {"%Y%m%d.%e", "20020100.gif", R, false, "orig"},
      {"%Y%m%d.%e", "2002011.gif", R, false, "orig"},
      {"%H%M%S.%e", "235961.gif", R, true, "orig"},
      {"%H%M%S.%e", "236000.gif", R, false, "orig"},
      {"%H%M%S.%e", "240000.gif", R, false, "orig"},
      {"%h%p.%e", "12am.gif", R, true, "orig"},
      {"%h%p.%e", "12p.gif", R, true, "orig"},
      {"%h%p.%e", "13PM.gif", R, false, "orig"},
      {"d%j.%e", "d366.gif", R, true, "orig"},
      {"d%j.%e", "d000.gif", R, false, "orig"},
      {"w%U%W%w.%e", "w01536.gif", R, true, "orig"},
      {"w%U%W.%e", "w0000.gif", R, true, "orig"},
      {"w%U.%e", "w54.gif", R, false, "orig"},
      {"w%w.%e", "w7.gif", R, false, "orig"},
      {"%y%K%k%L%l.%e", "99MARCHfebSundayMON.gif", R, true, "orig"},
      {"%K.%e", "Marc.gif", R, false, "orig"},
      // "%%" and "%E" stand for the characters the expansion writes.
      {"IMG%%%n.%e", "IMG%000007.jpg", R, true, "orig"},
      {"IMG%%%n.%e", "IMG000007.jpg", R, false, "orig"},
      {"a%Eb%Q.%e", "aEb.png", R, true, "orig"},
      // %b and its suffix.
      {"%bIMG.%e", "fooIMG.jpg", R, true, "foo"},
      {"%b%%x.%e", "foo%x.jpg", R, true, "foo"},
      {"%bIMG.%e", "fooIMX.jpg", R, false, "orig"},
      {"x%Z.%e", "xanything.jpg", R, true, "orig"},
      // A capture is kept only when the whole template fits.
      {"%b_%n.%e", "foo_bar.jpg", R, false, "orig"},
      {"%b_%n.%e", "foo_12.jpg", R, true, "foo"},
      // ".bad" as a token of its own when "." separates tokens.
      {"%b.%n.%e", "foo.000001.bad.jpg", R, true, "foo"},
  };
  for (const MatchCase& c : cases) {
    TemplateMatch m = match_template(c.name, c.templ, c.rule);
    EXPECT_EQ(m.fits, c.fits) << c.templ << " / " << c.name;
    EXPECT_EQ(m.capture.has_base_name ? m.capture.base_name : "orig", c.base_name)
        << c.templ << " / " << c.name;
  }
}

// What the expander writes, the matcher recognises.
TEST(MatchTemplate, FitsItsOwnExpansions) {
  FileEntry source;
  source.base_name = "DSC0001";
  source.extension = "jpg";
  source.width = 4000;
  source.height = 3000;
  // Wednesday 1 January 2003, 00:30: week 00 and a 12-hour clock at 12.
  source.modified.tm_year = 103;
  source.modified.tm_mon = 0;
  source.modified.tm_mday = 1;
  source.modified.tm_hour = 0;
  source.modified.tm_min = 30;
  source.modified.tm_wday = 3;
  source.modified.tm_yday = 0;
  for (const char* templ : {"%D-%b-img%x.%e", "IMG%3n.%e", "IMG%n.%e", "P%Y%m%d%H%M%S%4n.%e",
                            "%b~%k%d_%h%p.%e", "100%%_%n.%e", "%l%L%K%X.%e", "W%U%W%j.%e"}) {
    std::string name = expand_template(templ, source, 42);
    EXPECT_TRUE(match_template(name, templ).fits) << templ << " / " << name;
  }
}

// Restoring gives back every name that renaming made: the name of a sound
// or damaged picture, under templates that put text after "%b" or end
// with it, at sizes of 5 digits.
TEST(MatchTemplate, RestoreGivesBackEveryRenamedName) {
  const std::string names[] = {
      "a-b.jpg",
      "my.trip.2019.jpg",
      "photo",  // no "."
      ".jpg",   // only an extension
      "a b (1).JPEG",
      "-.png",
      "a-img1x1.png",
      std::string(200, 'n') + ".jpg",
      "\x95\x5c\x8e\xa6.jpg",  // Shift-JIS, the second byte of the first character is "\\"
      "caf\xc3\xa9.jpg",
      "100%.jpg",
      "50%off%b.png",
  };
  FileEntry entry;
  entry.modified.tm_year = 102;
  entry.modified.tm_mon = 2;
  entry.modified.tm_mday = 5;
  entry.modified.tm_hour = 14;
  for (const char* templ :
       {DEFAULT_TEMPLATE, "IMG%3n_%b.%e", "%b-%n.%e", "%Y%m%d_%H%M%S_%b.%e", "%k%d~%b~%X.%e"}) {
    for (const std::string& name : names) {
      for (Verdict status : {Verdict::Ok, Verdict::Bad}) {
        for (int64_t width : {640, 40000}) {
          entry.name = name;
          split_name(name, &entry.base_name, &entry.extension);
          entry.status = status;
          entry.width = width;
          entry.height = width * 3 / 4;
          std::string made = new_name_for(entry, templ, 42, platform::Encoding::Utf8);
          TemplateMatch m = match_template(made, templ, MatchRule::Whole);
          std::string base, extension;
          split_name(made, &base, &extension);
          std::string restored = m.capture.base_name + (extension.empty() ? "" : "." + extension);
          EXPECT_TRUE(m.fits && m.capture.has_base_name && restored == name)
              << templ << " / " << made << " -> " << restored;
        }
      }
    }
  }
}

TEST(TemplateMatchParts, Tokens) {
  auto split = [](std::string_view text, std::string_view seps) {
    std::vector<std::string> out;
    size_t pos = 0;
    std::string_view token;
    while (next_token(text, &pos, seps, &token)) out.emplace_back(token);
    return out;
  };
  EXPECT_EQ(split("2002-abc-x", "-"), (std::vector<std::string>{"2002", "-abc", "-x"}));
  EXPECT_EQ(split("a--b", "-"), (std::vector<std::string>{"a", "-", "-b"}));
  EXPECT_EQ(split("-a_b", "-_"), (std::vector<std::string>{"-a", "_b"}));
  EXPECT_EQ(split("", "-"), std::vector<std::string>{});
}

TEST(TemplateMatchParts, CharsDigitsWordsCaptures) {
  EXPECT_EQ(chars_in_set("%D-%b-img%x.%e", "\\/:;*?\"<>|"), "");
  EXPECT_EQ(chars_in_set("a:b", "\\/:;*?\"<>|"), ":");
  EXPECT_EQ(chars_in_set("a_b-c d", SEPARATOR_CHARS), " -_");
  EXPECT_EQ(chars_in_set("", SEPARATOR_CHARS), "");

  size_t pos = 1;
  Digits d = read_digits("x12345", &pos, 4);
  EXPECT_EQ(d.count, 4);
  EXPECT_EQ(d.value, 1234);
  EXPECT_EQ(pos, 5u);
  d = read_digits("x", &pos, 2);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.value, -1);
  pos = 0;
  EXPECT_EQ(read_digits(std::string(40, '9'), &pos, 32).count, 32);

  EXPECT_EQ(match_word(MONTH_NAMES, "MARCHx"), 5u);
  EXPECT_EQ(match_word(MONTH_NAMES, "Ma"), 0u);
  EXPECT_EQ(match_extension("Tiff"), 4u);
  EXPECT_EQ(match_extension("JPEG"), 4u);
  // The newer formats' extensions, each its own group.
  for (std::string_view word : {"heic", "HEIF", "hif", "avif", "webp", "jxl", "CR2", "cr3", "nef",
                                "nrw", "arw", "dng", "pef", "orf", "Rw2", "raf", "srw"}) {
    EXPECT_EQ(match_extension(std::string(word) + "-x"), word.size()) << word;
  }
  EXPECT_EQ(match_extension("dn"), 0u);

  std::string captured = "stale";
  EXPECT_TRUE(capture_rest(&captured, "", "abc"));
  EXPECT_EQ(captured, "abc");
  EXPECT_TRUE(capture_rest(&captured, "x", "abx"));
  EXPECT_EQ(captured, "ab");
  EXPECT_TRUE(capture_rest(&captured, "%n", "an"));  // a directive letter is plain here
  EXPECT_EQ(captured, "a");
  EXPECT_FALSE(capture_rest(&captured, "xyz", "yz"));
  EXPECT_EQ(captured, "");
}

}  // namespace
