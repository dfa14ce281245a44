/*
 * Checks expand_template against a table of templates, moments and counters, then the
 * empty-extension case and the cuts at the name limit. entry_at builds a fixed picture,
 * DSC0001.JPG at 640x480, and fills its modified time from a Moment. Weekday and day of year are
 * given by hand, because nothing here computes them.
 */
#include "rename/template_expand.h"

#include <gtest/gtest.h>

namespace {

struct Moment {
  int year, month, day, hour, minute, second, weekday, yday;
};

FileEntry entry_at(Moment m) {
  FileEntry e;
  e.name = "DSC0001.JPG";
  e.base_name = "DSC0001";
  e.extension = "JPG";
  e.width = 640;
  e.height = 480;
  // std::tm counts years from 1900 and months from 0; Moment holds calendar values.
  e.modified.tm_year = m.year - 1900;
  e.modified.tm_mon = m.month - 1;
  e.modified.tm_mday = m.day;
  e.modified.tm_hour = m.hour;
  e.modified.tm_min = m.minute;
  e.modified.tm_sec = m.second;
  e.modified.tm_wday = m.weekday;
  e.modified.tm_yday = m.yday;
  return e;
}

// Tuesday 5 March 2002, 14:30:07, day 63 of the year.
const Moment MARCH_5_2002{2002, 3, 5, 14, 30, 7, 2, 63};

struct ExpandCase {
  const char* templ;
  Moment when;
  int counter;
  const char* expected;
};

TEST(ExpandTemplate, EveryDirective) {
  // Hour 0 exercises "12AM". With yday 0 and weekday 3, both week counts are 0: (0+7-3)/7 and
  // (0+7-2)/7.
  const Moment NEW_YEAR_WEDNESDAY{2003, 1, 1, 0, 30, 0, 3, 0};
  const Moment NOON{2002, 3, 5, 12, 0, 0, 2, 63};
  const Moment AFTER_ONE{2002, 3, 5, 13, 5, 0, 2, 63};
  // Checks that "%y" keeps only the last two digits of 1999.
  const Moment IN_1999{1999, 12, 31, 23, 59, 59, 5, 364};
  const ExpandCase cases[] = {
      {"%D-%b-img%x.%e", MARCH_5_2002, 1, "20020305-DSC0001-img640x480.JPG"},
      {"%Y_%y_%m_%d_%H_%M_%S", MARCH_5_2002, 1, "2002_02_03_05_14_30_07"},
      {"%y", IN_1999, 1, "99"},
      {"%h%p %j %w %U %W", MARCH_5_2002, 1, "02PM 064 2 09 09"},
      {"%h%p", NEW_YEAR_WEDNESDAY, 1, "12AM"},
      {"%h%p", NOON, 1, "12PM"},
      {"%h%p", AFTER_ONE, 1, "01PM"},
      {"%U %W %j %w", NEW_YEAR_WEDNESDAY, 1, "00 00 001 3"},
      {"%K %k %L %l", MARCH_5_2002, 1, "March Mar Tuesday Tue"},
      {"%x %X", MARCH_5_2002, 1, "640x480 640X480"},
      {"%n %3n %0n %1n", MARCH_5_2002, 12, "000012 012 12 12"},
      {"%n %3n", MARCH_5_2002, 1234567, "1234567 1234567"},
      {"IMG%3n.%e", MARCH_5_2002, 42, "IMG042.JPG"},
      {"%o%g", MARCH_5_2002, 1, "%o%g"},
      {"[%A%C%F%Q%R%T%V%Z%a%c%f%q%r%t%v]", MARCH_5_2002, 1, "[]"},
      {"100%%", MARCH_5_2002, 1, "100%"},
      {"a%Eb", MARCH_5_2002, 1, "aEb"},
      {"ends in %", MARCH_5_2002, 1, "ends in %"},
      {"%3x%9", MARCH_5_2002, 1, "x"},  // a digit not before n gives nothing
  };
  // Each failure prints its template.
  for (const ExpandCase& c : cases)
    EXPECT_EQ(expand_template(c.templ, entry_at(c.when), c.counter), c.expected) << c.templ;
}

TEST(ExpandTemplate, EmptyExtensionLeavesTheDot) {
  FileEntry e = entry_at(MARCH_5_2002);
  e.base_name = "README";
  e.extension = "";
  EXPECT_EQ(expand_template("%b.%e", e, 1), "README.");
}

TEST(ExpandTemplate, CutAtTheNameLimit) {
  FileEntry e = entry_at(MARCH_5_2002);
  // A 254-byte base name makes "%b%b" cross the 255-byte limit in its second copy.
  e.base_name = std::string(254, 'b');
  // The limit falls inside %D's expansion, inside %b and inside a number.
  EXPECT_EQ(expand_template(std::string(250, 'a') + "%D-x", e, 1), std::string(250, 'a') + "20020");
  EXPECT_EQ(expand_template("%b%b.%e", e, 1), std::string(255, 'b'));
  // Counter 7 fills to "000007", and only "00" fits.
  EXPECT_EQ(expand_template(std::string(253, 'a') + "%n", e, 7), std::string(253, 'a') + "00");
  // The a's alone reach the limit, so "%e" adds nothing.
  EXPECT_EQ(expand_template(std::string(300, 'a') + "%e", e, 1), std::string(255, 'a'));
}

}  // namespace
