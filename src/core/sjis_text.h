// The program's own Japanese texts are written in the source as readable
// UTF-8 and turned into Shift-JIS (code page 932) bytes when compiled:
//
//   inline constexpr auto NOTE = sjis_text("８色フラグ\t");
//
// The table holds every character that those texts use; a text with any
// other character does not compile. At run time the same table turns the
// Shift-JIS bytes back into UTF-8 for a terminal that reads UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct SjisCharacter {
  uint32_t code_point;  // Unicode
  uint16_t sjis;        // lead byte << 8 | second byte
};

// Sorted by their Shift-JIS bytes.
inline constexpr SjisCharacter SJIS_CHARACTERS[] = {
    {0xFF0E, 0x8144},  // ．
    {0xFF1A, 0x8146},  // ：
    {0x30FC, 0x815B},  // ー
    {0xFF08, 0x8169},  // （
    {0xFF09, 0x816A},  // ）
    {0xFF18, 0x8257},  // ８
    {0xFF23, 0x8262},  // Ｃ
    {0xFF24, 0x8263},  // Ｄ
    {0xFF34, 0x8273},  // Ｔ
    {0x3042, 0x82A0},  // あ
    {0x3044, 0x82A2},  // い
    {0x304C, 0x82AA},  // が
    {0x304E, 0x82AC},  // ぎ
    {0x3057, 0x82B5},  // し
    {0x3059, 0x82B7},  // す
    {0x305B, 0x82B9},  // せ
    {0x3066, 0x82C4},  // て
    {0x3067, 0x82C5},  // で
    {0x306A, 0x82C8},  // な
    {0x306B, 0x82C9},  // に
    {0x306E, 0x82CC},  // の
    {0x306F, 0x82CD},  // は
    {0x307E, 0x82DC},  // ま
    {0x308A, 0x82E8},  // り
    {0x3092, 0x82F0},  // を
    {0x3093, 0x82F1},  // ん
    {0x30A1, 0x8340},  // ァ
    {0x30A2, 0x8341},  // ア
    {0x30A4, 0x8343},  // イ
    {0x30A9, 0x8348},  // ォ
    {0x30AA, 0x8349},  // オ
    {0x30AF, 0x834E},  // ク
    {0x30B0, 0x834F},  // グ
    {0x30B1, 0x8350},  // ケ
    {0x30B7, 0x8356},  // シ
    {0x30B8, 0x8357},  // ジ
    {0x30B9, 0x8358},  // ス
    {0x30BA, 0x8359},  // ズ
    {0x30BF, 0x835E},  // タ
    {0x30C3, 0x8362},  // ッ
    {0x30C7, 0x8366},  // デ
    {0x30C8, 0x8367},  // ト
    {0x30C9, 0x8368},  // ド
    {0x30CA, 0x8369},  // ナ
    {0x30CF, 0x836E},  // ハ
    {0x30D0, 0x836F},  // バ
    {0x30D1, 0x8370},  // パ
    {0x30D5, 0x8374},  // フ
    {0x30D6, 0x8375},  // ブ
    {0x30D7, 0x8376},  // プ
    {0x30DA, 0x8379},  // ペ
    {0x30DE, 0x837D},  // マ
    {0x30E2, 0x8382},  // モ
    {0x30E3, 0x8383},  // ャ
    {0x30E7, 0x8387},  // ョ
    {0x30E9, 0x8389},  // ラ
    {0x30EA, 0x838A},  // リ
    {0x30EB, 0x838B},  // ル
    {0x30EC, 0x838C},  // レ
    {0x30ED, 0x838D},  // ロ
    {0x30F3, 0x8393},  // ン
    {0x53EF, 0x89C2},  // 可
    {0x753B, 0x89E6},  // 画
    {0x62E1, 0x8A67},  // 拡
    {0x9593, 0x8AD4},  // 間
    {0x57FA, 0x8AEE},  // 基
    {0x65E2, 0x8AF9},  // 既
    {0x9006, 0x8B74},  // 逆
    {0x7A7A, 0x8BF3},  // 空
    {0x5F62, 0x8C60},  // 形
    {0x56FA, 0x8CC5},  // 固
    {0x53F7, 0x8D86},  // 号
    {0x5DEE, 0x8DB7},  // 差
    {0x5728, 0x8DDD},  // 在
    {0x4F5C, 0x8DEC},  // 作
    {0x7B97, 0x8E5A},  // 算
    {0x5F0F, 0x8EAE},  // 式
    {0x51FA, 0x8F6F},  // 出
    {0x8853, 0x8F70},  // 術
    {0x8272, 0x9046},  // 色
    {0x6570, 0x9094},  // 数
    {0x6210, 0x90AC},  // 成
    {0x6B63, 0x90B3},  // 正
    {0x50CF, 0x919C},  // 像
    {0x5B58, 0x91B6},  // 存
    {0x591A, 0x91BD},  // 多
    {0x5F35, 0x92A3},  // 張
    {0x5B9A, 0x92E8},  // 定
    {0x6BD4, 0x94E4},  // 比
    {0x975E, 0x94F1},  // 非
    {0x4E0D, 0x9573},  // 不
    {0x7B26, 0x9584},  // 符
    {0x5206, 0x95AA},  // 分
    {0x65B9, 0x95FB},  // 方
    {0x672C, 0x967B},  // 本
    {0x540D, 0x96BC},  // 名
    {0x660E, 0x96BE},  // 明
    {0x6709, 0x974C},  // 有
    {0x6765, 0x9788},  // 来
};

// A text turned into Shift-JIS: at most as long as its UTF-8 source.
template <size_t N>
struct SjisText {
  char bytes[N] = {};
  size_t size = 0;

  constexpr std::string_view view() const { return std::string_view(bytes, size); }
  constexpr const char* c_str() const { return bytes; }
  constexpr operator std::string_view() const { return view(); }
};

namespace sjis_detail {

constexpr uint16_t lookup(uint32_t code_point) {
  for (const SjisCharacter& c : SJIS_CHARACTERS)
    if (c.code_point == code_point) return c.sjis;
  // Not in the table: add the character above (its code page 932 bytes).
  throw "character without Shift-JIS bytes in the table";
}

}  // namespace sjis_detail

// Capacity 0 sizes the result by the source; a table of texts gives all
// its texts one capacity (at least the longest source's size).
template <size_t Capacity = 0, size_t N>
consteval SjisText<(Capacity != 0 ? Capacity : N)> sjis_text(const char (&utf8)[N]) {
  static_assert(Capacity == 0 || Capacity >= N, "the capacity is smaller than the text");
  SjisText<(Capacity != 0 ? Capacity : N)> out;
  for (size_t i = 0; i + 1 < N;) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.bytes[out.size++] = static_cast<char>(c);
      ++i;
      continue;
    }
    uint32_t code_point = 0;
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    code_point = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length; ++k)
      code_point = (code_point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    uint16_t sjis = sjis_detail::lookup(code_point);
    out.bytes[out.size++] = static_cast<char>(sjis >> 8);
    out.bytes[out.size++] = static_cast<char>(sjis & 0xFF);
    i += length;
  }
  out.bytes[out.size] = '\0';
  return out;
}

// The program's own Shift-JIS text as UTF-8. A double-byte character that
// is not in the table keeps its bytes.
std::string sjis_to_utf8(std::string_view sjis);
// The same, appended to `out`.
void append_sjis_as_utf8(std::string_view sjis, std::string* out);

// A UTF-8 string literal as a template argument, for shift_jis below.
template <size_t N>
struct Utf8Literal {
  char text[N] = {};
  consteval Utf8Literal(const char (&utf8)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = utf8[i];
  }
};

// The Shift-JIS bytes of a text as a view of static storage, for tables of
// texts of any length: shift_jis<"不明なオプション．\n">.
template <Utf8Literal Utf8>
inline constexpr auto SHIFT_JIS_TEXT = sjis_text(Utf8.text);
template <Utf8Literal Utf8>
inline constexpr std::string_view shift_jis = SHIFT_JIS_TEXT<Utf8>.view();
