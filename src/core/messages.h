// The program's fixed messages. The Japanese ones are written as Shift-JIS
// (code page 932) bytes; the decoded text stands above each constant.
#pragma once

#include <string_view>

#include "core/report.h"
#include "core/sjis_text.h"

namespace messages {

inline constexpr auto UNKNOWN_OPTION = sjis_text("不明なオプション．\n");

inline constexpr auto TOO_MANY_FORMATS = sjis_text("フォーマットの数が多すぎます．\n");

inline constexpr auto BAD_FORMAT = sjis_text("不正なフォーマット．\n");

// "<name>:\t 画像ファイルではありません．\n"
inline constexpr auto NOT_A_PICTURE = sjis_text(":\t 画像ファイルではありません．\n");

// "<name> を作成出来ません．\n"
inline constexpr auto CANNOT_CREATE = sjis_text(" を作成出来ません．\n");

// "ファイル名 <name> は既に存在しています．\n"
inline constexpr auto NAME_EXISTS_BEFORE = sjis_text("ファイル名 ");
inline constexpr auto NAME_EXISTS_AFTER = sjis_text(" は既に存在しています．\n");

// "<directory>: another run is renaming here; waiting\n", said once per
// directory when a run has waited a second for its lock.
inline constexpr char ANOTHER_RUN_RENAMING[] = "another run is renaming here; waiting";

// "<name>: cannot be named in the active code page\n": a name that the
// system holds in characters its code page of names lacks (Windows).
inline constexpr char CANNOT_BE_NAMED[] = "cannot be named in the active code page";

// What a dry run (-n) says of a file it leaves alone, after "[<name>] ".
inline constexpr char DRY_NOT_A_PICTURE[] = "it is not a picture";
inline constexpr char DRY_FITS_NO_TEMPLATE[] = "its name fits no template";
inline constexpr char DRY_NAME_EXISTS[] = "exists";
inline constexpr char DRY_NAME_RESERVED[] = "is a name the program keeps for its own files";
inline constexpr char DRY_NAME_NOT_PLAIN[] = "is no plain file name";
// The message of a JSON object for a picture whose rename (or whose
// directory's template) the user declined at the prompt.
inline constexpr char DECLINED[] = "the rename was declined";

// The messages that carry a name, as the name's bytes between the texts.
Report not_a_picture(std::string_view name);
Report cannot_create(std::string_view name);
Report name_exists(std::string_view name);
// "errno: <number> <system's text>\n"
Report error_number(int error, std::string_view text);
// "<name>: <system's text>\n"
Report name_error(std::string_view name, std::string_view text);
// "<picture>: not renamed to <new name>, a name the program keeps for its
// own files\n"
Report reserved_name(std::string_view picture, std::string_view new_name);

// A dry run's lines, on standard output: "[<old>]->[<new>]\n", with
// " it is damaged and gets \".bad\"" before the line end for a damaged
// picture; "[<name>] <why>\n" for a file left alone; "[<name>] the new
// name [<new>] <why>\n" for a new name it cannot have; "[<name>] its name
// fits the template [<template>]\n"; "[<directory>] the folder cannot be
// written; a real run would rename nothing there\n".
Report dry_rename(std::string_view old_name, std::string_view new_name, bool damaged);
Report dry_left_alone(std::string_view name, std::string_view why);
Report dry_new_name(std::string_view name, std::string_view new_name, std::string_view why);
Report dry_fits(std::string_view name, std::string_view name_template);
Report dry_unwritable(std::string_view directory);
// Html's dry run: "<page> not written (a dry run); pictures it would
// list: <count>\n"
Report dry_page(std::string_view page, long long count);

}  // namespace messages
