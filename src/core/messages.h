// The messages that are made of more than one piece: texts of the message
// table (core/message_table.h) in the run's language, with names' bytes in
// their marks.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/message_table.h"
#include "core/report.h"

namespace messages {

// A mark's value: bytes of a name (escaped on a terminal), or the program's
// own text.
struct Mark {
  std::string_view mark;  // "{name}"
  std::string_view value;
  PieceKind kind = PieceKind::Bytes;
};
// Appends `text` to `report` with each mark replaced by its value; a mark
// without a value stays as it is.
Report& append_marked(Report& report, std::string_view text, std::initializer_list<Mark> marks);
// The message `id` in `language` with its marks replaced.
Report marked(Language language, MessageId id, std::initializer_list<Mark> marks);

// "<name>:\t 画像ファイルではありません．\n" (a report line)
Report not_a_picture(Language language, std::string_view name);
// "<name> を作成出来ません．\n"
Report cannot_create(Language language, std::string_view name);
// "ファイル名 <name> は既に存在しています．\n"
Report name_exists(Language language, std::string_view name);
// "errno: <number> <system's text>\n"
Report error_number(int error, std::string_view text);
// "<name>: <system's text>\n"
Report name_error(std::string_view name, std::string_view text);
// "<picture>: not renamed to <new name>, a name the program keeps for its
// own files\n"
Report reserved_name(Language language, std::string_view picture, std::string_view new_name);

// A dry run's lines, on standard output: "[<old>]->[<new>]\n", with
// " it is damaged and gets \".bad\"" before the line end for a damaged
// picture; "[<name>] <why>\n" for a file left alone (`why` one of the
// Dry... texts); "[<name>] the new name [<new>] <why>\n" for a new name it
// cannot have; "[<name>] its name fits the template [<template>]\n";
// "[<directory>] the folder cannot be written; a real run would rename
// nothing there\n".
Report dry_rename(Language language, std::string_view old_name, std::string_view new_name,
                  bool damaged);
Report dry_left_alone(Language language, std::string_view name, MessageId why);
Report dry_new_name(Language language, std::string_view name, std::string_view new_name,
                    MessageId why);
Report dry_fits(Language language, std::string_view name, std::string_view name_template);
Report dry_unwritable(Language language, std::string_view directory);
// Html's dry run: "<page> not written (a dry run); pictures it would
// list: <count>\n"
Report dry_page(Language language, std::string_view page, long long count);

}  // namespace messages
