// Name templates: a "%" and one letter stand for a property of the picture
// (date, size, old name, extension, running counter); every other
// character stands for itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/file_entry.h"

inline constexpr char DEFAULT_TEMPLATE[] = "%D-%b-img%x.%e";
inline constexpr size_t MAX_NAME_LENGTH = 255;

inline constexpr const char* MONTH_NAMES[12] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
inline constexpr const char* MONTH_ABBREVIATIONS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr const char* WEEKDAY_NAMES[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
inline constexpr const char* WEEKDAY_ABBREVIATIONS[7] = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};

// The name that `templ` gives the entry with this counter value. At most
// `limit` bytes: the text is cut there and the rest of the template
// dropped.
std::string expand_template(std::string_view templ, const FileEntry& entry, int counter,
                            size_t limit = MAX_NAME_LENGTH);
