// The program's fixed messages. The Japanese ones are written as Shift-JIS
// (code page 932) bytes; the decoded text stands above each constant.
#pragma once

#include <string_view>

#include "core/report.h"

namespace messages {

// "不明なオプション．\n"
inline constexpr char UNKNOWN_OPTION[] =
    "\x95\x73\x96\xbe\x82\xc8\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x44" "\n";

// "フォーマットの数が多すぎます．\n"
inline constexpr char TOO_MANY_FORMATS[] =
    "\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xcc\x90\x94\x82\xaa"
    "\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81\x44" "\n";

// "不正なフォーマット．\n"
inline constexpr char BAD_FORMAT[] =
    "\x95\x73\x90\xb3\x82\xc8\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67"
    "\x81\x44" "\n";

// "<name>:\t 画像ファイルではありません．\n"
inline constexpr char NOT_A_PICTURE[] =
    ":\t \x89\xe6\x91\x9c\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc5\x82\xcd"
    "\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x44" "\n";

// "<name> を作成出来ません．\n"
inline constexpr char CANNOT_CREATE[] =
    " \x82\xf0\x8d\xec\x90\xac\x8f\x6f\x97\x88\x82\xdc\x82\xb9\x82\xf1\x81\x44" "\n";

// "ファイル名 <name> は既に存在しています．\n"
inline constexpr char NAME_EXISTS_BEFORE[] = "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc ";
inline constexpr char NAME_EXISTS_AFTER[] =
    " \x82\xcd\x8a\xf9\x82\xc9\x91\xb6"
    "\x8d\xdd\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x44" "\n";

// The messages that carry a name, as the name's bytes between the texts.
Report not_a_picture(std::string_view name);
Report cannot_create(std::string_view name);
Report name_exists(std::string_view name);
// "errno: <number> <system's text>\n"
Report error_number(int error, std::string_view text);
// "<name>: <system's text>\n"
Report name_error(std::string_view name, std::string_view text);

}  // namespace messages
