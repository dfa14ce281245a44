#!/usr/bin/env python3
"""Writes the synthetic picture corpus that `make bench` times.

    make_corpus.py DIR [--quick]

DIR/large/  400 camera-like Exif JPEGs of 1-4 MB (L0001.jpg ...)
DIR/small/  5,000 small pictures of 5-100 KB: 4,000 Exif JPEGs (s0001.jpg ...)
            and 250 each of PNG, GIF, BMP and TIFF (p001.png, g001.gif, ...)
DIR/rawweb/ 40 camera RAW files of 12-24 MB, 10 each of CR3, RAF, ORF and RW2
            (r01.cr3 ...), and 400 WebP files of 20-200 KB with Exif (w001.webp ...)
DIR/heic/   200 phone-like HEIC photos of 1-3 MB (H0001.heic ...): a grid of
            48 tiles with an Exif item

With --quick the counts are a tenth of these. The output depends on nothing
but the seed below: the same bytes on every run and every machine.

The files are structurally whole (every segment, chunk, block and directory
is where its headers say), so the program reads each as OK. Their pixel
data is noise: JPEG scans and GIF image data do not decode to a picture;
PNG, BMP and TIFF pixels are plain bytes and do.
"""

import random
import struct
import sys
import zlib
from datetime import datetime, timedelta
from pathlib import Path

SEED = 20240611
FIRST_DATE = datetime(2023, 4, 1, 9, 0, 0)
CAMERAS = [(b"Kestrel", b"KS-20"), (b"Orrin Optical", b"Mark IV"), (b"Tavi", b"T1000 Pro")]

LARGE_JPEGS = 400
SMALL_JPEGS = 4000
SMALL_OTHERS = 250  # of each of PNG, GIF, BMP, TIFF
HEIC_PHOTOS = 200
KB = 1024
MB = 1024 * 1024


# ---- JPEG with Exif ----------------------------------------------------

def segment(code, payload):
    return struct.pack(">BBH", 0xFF, code, len(payload) + 2) + payload


def entropy_data(rng, size, restart_every):
    """`size` bytes of scan data: noise with each 0xFF stuffed as FF 00 and
    a restart marker (FF D0..D7, in turn) after every `restart_every` bytes."""
    raw = rng.randbytes(size)
    pieces = []
    for n, start in enumerate(range(0, size, restart_every)):
        if n:
            pieces.append(bytes([0xFF, 0xD0 + (n - 1) % 8]))
        pieces.append(raw[start:start + restart_every].replace(b"\xff", b"\xff\x00"))
    return b"".join(pieces)


def jpeg_body(rng, width, height, scan_size, restart_every):
    """Everything after SOI and APP1: tables, frame, one scan, EOI."""
    quant = b"".join(bytes([table]) + rng.randbytes(64) for table in (0, 1))
    huffman = b""
    for table_class_id in (0x00, 0x10, 0x01, 0x11):
        counts = bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0])
        huffman += bytes([table_class_id]) + counts + bytes(range(sum(counts)))
    frame = struct.pack(">BHHB", 8, height, width, 3) + bytes(
        [1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1])
    scan_header = bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0])
    return (segment(0xDB, quant) + segment(0xC4, huffman) + segment(0xC0, frame) +
            segment(0xDD, struct.pack(">H", 64)) + segment(0xDA, scan_header) +
            entropy_data(rng, scan_size, restart_every) + b"\xff\xd9")


def ifd(entries, at, next_ifd=0):
    """A little-endian TIFF directory placed at offset `at`, its longer
    values right after it. `entries` are (tag, type, count, value bytes)."""
    values_at = at + 2 + 12 * len(entries) + 4
    body, values = struct.pack("<H", len(entries)), b""
    for tag, typ, count, value in sorted(entries):
        body += struct.pack("<HHI", tag, typ, count)
        if len(value) <= 4:
            body += value.ljust(4, b"\0")
        else:
            body += struct.pack("<I", values_at + len(values))
            values += value
            if len(values) % 2:
                values += b"\0"
    return body + struct.pack("<I", next_ifd) + values


def ascii_tag(tag, text):
    return (tag, 2, len(text) + 1, text + b"\0")


def long_tag(tag, value):
    return (tag, 4, 1, struct.pack("<I", value))


def exif_app1(rng, date, camera, width, height, thumbnail):
    """APP1 "Exif": IFD0 (make, model, date), the Exif IFD (version, dates,
    pixel size) and IFD1 pointing at an embedded JPEG thumbnail."""
    stamp = date.strftime("%Y:%m:%d %H:%M:%S").encode()
    make, model = camera
    # Offsets count from the TIFF header; the directories follow each other.
    ifd0_entries = [ascii_tag(0x010F, make), ascii_tag(0x0110, model),
                    ascii_tag(0x0132, stamp), long_tag(0x8769, 0)]
    ifd0_size = len(ifd(ifd0_entries, 8))
    exif_at = 8 + ifd0_size
    ifd0_entries[-1] = long_tag(0x8769, exif_at)
    exif_entries = [(0x9000, 7, 4, b"0230"), ascii_tag(0x9003, stamp), ascii_tag(0x9004, stamp),
                    long_tag(0xA002, width), long_tag(0xA003, height)]
    exif_block = ifd(exif_entries, exif_at)
    ifd1_at = exif_at + len(exif_block)
    ifd1_entries = [long_tag(0x0201, 0), long_tag(0x0202, len(thumbnail))]
    thumb_at = ifd1_at + len(ifd(ifd1_entries, ifd1_at))
    ifd1_entries[0] = long_tag(0x0201, thumb_at)
    tiff = (b"II*\0" + struct.pack("<I", 8) + ifd(ifd0_entries, 8, ifd1_at) + exif_block +
            ifd(ifd1_entries, ifd1_at) + thumbnail)
    return segment(0xE1, b"Exif\0\0" + tiff)


def exif_jpeg(rng, size, date, width, height, thumb_size, restart_every):
    """A camera-like JPEG of about `size` bytes."""
    thumbnail = b"\xff\xd8" + jpeg_body(rng, 160, 120, thumb_size, 1 << 30)
    head = b"\xff\xd8" + exif_app1(rng, date, rng.choice(CAMERAS), width, height, thumbnail)
    # Stuffing adds 1/256 of the scan; aim the scan so the file lands near `size`.
    scan = max(256, int((size - len(head) - 700) * 256 / 257))
    return head + jpeg_body(rng, width, height, scan, restart_every)


# ---- PNG, GIF, BMP, TIFF -------------------------------------------------

def png(rng, size):
    """A true-colour PNG whose pixel rows are noise (so they do not
    compress): IHDR, tEXt, tIME, IDAT, IEND, each with its CRC."""
    width = 64
    height = max(1, size // (3 * width + 1))
    rows = b"".join(b"\0" + rng.randbytes(3 * width) for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"tEXt", b"Software\0bench corpus") +
            chunk(b"tIME", struct.pack(">HBBBBB", 2023, 4, 1, 9, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def gif(rng, size):
    """GIF89a: screen, 256-entry colour table, graphic control extension,
    one image whose data sub-blocks are noise, trailer."""
    width = 256
    height = max(1, size // width)
    data = rng.randbytes(max(1, size - 800))
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + rng.randbytes(768) +
            b"!\xf9\x04\x00\x00\x00\x00\x00" +
            b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x08" + blocks + b"\0" +
            b";")


def bmp(rng, size):
    """Windows 3.x BMP, 24 bits, bottom-up rows padded to 4 bytes."""
    width = 100  # 300 bytes a row, already a multiple of 4
    height = max(1, (size - 54) // 300)
    pixels = rng.randbytes(300 * height)
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0,
                        0) + pixels)


def tiff(rng, size, big_endian):
    """Uncompressed RGB TIFF in one strip, in either byte order."""
    o = ">" if big_endian else "<"
    width = 128
    height = max(1, (size - 300) // (3 * width))
    pixels = rng.randbytes(3 * width * height)
    stamp = b"2023:04:01 09:00:00\0"
    make = b"Kestrel\0"
    # Directory at 8 with 12 entries; values after it; pixels last.
    entries_at, count = 8, 12
    values_at = entries_at + 2 + 12 * count + 4
    bits_at, date_at, make_at = values_at, values_at + 6, values_at + 6 + len(stamp)
    strip_at = make_at + len(make)
    entries = [
        (256, 3, 1, struct.pack(o + "HH", width, 0)),
        (257, 3, 1, struct.pack(o + "HH", height, 0)),
        (258, 3, 3, struct.pack(o + "I", bits_at)),
        (259, 3, 1, struct.pack(o + "HH", 1, 0)),
        (262, 3, 1, struct.pack(o + "HH", 2, 0)),
        (271, 2, len(make), struct.pack(o + "I", make_at)),
        (273, 4, 1, struct.pack(o + "I", strip_at)),
        (277, 3, 1, struct.pack(o + "HH", 3, 0)),
        (278, 3, 1, struct.pack(o + "HH", height, 0)),
        (279, 4, 1, struct.pack(o + "I", len(pixels))),
        (284, 3, 1, struct.pack(o + "HH", 1, 0)),
        (306, 2, len(stamp), struct.pack(o + "I", date_at)),
    ]
    assert len(entries) == count
    directory = struct.pack(o + "H", count) + b"".join(
        struct.pack(o + "HHI", tag, typ, n) + value for tag, typ, n, value in entries)
    return ((b"MM" if big_endian else b"II") + struct.pack(o + "HI", 42, entries_at) +
            directory + struct.pack(o + "I", 0) + struct.pack(o + "HHH", 8, 8, 8) + stamp + make +
            pixels)


# ---- WebP and camera RAW -------------------------------------------------

RAW_FILES = 40
WEBP_FILES = 400


def exif_tiff(date, camera, extra_ifd0=(), magic=b"II*\0"):
    """A little-endian TIFF structure: IFD0 (make, model, `extra_ifd0`) and
    the Exif IFD (version, date taken); `magic` replaces the header's first
    four bytes."""
    stamp = date.strftime("%Y:%m:%d %H:%M:%S").encode()
    entries = [ascii_tag(0x010F, camera[0]), ascii_tag(0x0110, camera[1]),
               long_tag(0x8769, 0)] + list(extra_ifd0)
    exif_at = 8 + len(ifd(entries, 8))
    entries[2] = long_tag(0x8769, exif_at)
    exif = ifd([(0x9000, 7, 4, b"0231"), ascii_tag(0x9003, stamp)], exif_at)
    return magic + struct.pack("<I", 8) + ifd(entries, 8) + exif


def short_tag(tag, value):
    return (tag, 3, 1, struct.pack("<H", value))


def webp(rng, size, date):
    """An extended WebP: VP8X canvas, a VP8 picture of noise, EXIF."""
    def chunk(code, data):
        return code + struct.pack("<I", len(data)) + data + b"\0" * (len(data) % 2)
    width, height = 1600, 1200
    canvas = b"\x08\0\0\0" + struct.pack("<I", width - 1)[:3] + struct.pack("<I", height - 1)[:3]
    frame = b"\x10\x02\x00\x9d\x01\x2a" + struct.pack("<HH", width, height)
    chunks = (chunk(b"VP8X", canvas) + chunk(b"VP8 ", frame + rng.randbytes(size)) +
              chunk(b"EXIF", exif_tiff(date, rng.choice(CAMERAS))))
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WEBP" + chunks


def box(kind, data):
    return struct.pack(">I", 8 + len(data)) + kind + data


def cr3(rng, size, date):
    cmt1 = b"II*\0" + struct.pack("<I", 8) + ifd(
        [short_tag(0x100, 6000), short_tag(0x101, 4000), ascii_tag(0x010F, b"Kestrel")], 8)
    stamp = date.strftime("%Y:%m:%d %H:%M:%S").encode()
    cmt2 = b"II*\0" + struct.pack("<I", 8) + ifd(
        [(0x9000, 7, 4, b"0231"), ascii_tag(0x9003, stamp), long_tag(0xA002, 6000),
         long_tag(0xA003, 4000)], 8)
    canon = box(b"uuid", bytes.fromhex("85c0b687820f11e08111f4ce462b6a48") +
                box(b"CMT1", cmt1) + box(b"CMT2", cmt2))
    return (box(b"ftyp", b"crx \0\0\0\1crx isom") + box(b"moov", canon) +
            box(b"mdat", rng.randbytes(size)))


def raf(rng, size, date):
    preview = (b"\xff\xd8" + segment(0xE1, b"Exif\0\0" + exif_tiff(date, rng.choice(CAMERAS))) +
               jpeg_body(rng, 160, 120, 4 * KB, 1 << 30))
    directory = struct.pack(">IHHHH", 1, 0x100, 4, 4000, 6000)
    head = b"FUJIFILMCCD-RAW 0201FF383501" + b"Tavi".ljust(32, b"\0") + b"0100" + bytes(20)
    at = len(head) + 24
    head += struct.pack(">IIIIII", at, len(preview), at + len(preview), len(directory),
                        at + len(preview) + len(directory), size)
    return head + preview + directory + rng.randbytes(size)


def tiff_raw(rng, size, date, magic, ifd0):
    structure = exif_tiff(date, rng.choice(CAMERAS), ifd0, magic)
    return structure + rng.randbytes(size)


def orf(rng, size, date):
    return tiff_raw(rng, size, date, b"IIRO", [short_tag(0x100, 5240), short_tag(0x101, 3912)])


def rw2(rng, size, date):
    return tiff_raw(rng, size, date, b"IIU\0",
                    [short_tag(4, 8), short_tag(5, 8), short_tag(6, 3480), short_tag(7, 5200)])
# ---- HEIC ---------------------------------------------------------------

def full_box(kind, payload, version=0):
    return box(kind, struct.pack(">I", version << 24) + payload)


def heic(rng, size, date):
    """A 4032 x 3024 grid of 6 x 8 tiles of 512 x 512 (item ids 1-48), the
    grid (49) described in idat, the Exif item (50); meta before mdat, as
    phones write them."""
    stamp = date.strftime("%Y:%m:%d %H:%M:%S").encode()
    tiff = (b"MM\0*" + struct.pack(">IH", 8, 1) +
            struct.pack(">HHII", 0x132, 2, 20, 8 + 2 + 12 + 4) + struct.pack(">I", 0) +
            stamp + b"\0")
    exif = struct.pack(">I", 6) + b"Exif\0\0" + tiff
    grid = bytes([0, 0, 5, 7]) + struct.pack(">HH", 4032, 3024)
    tiles = 48
    tile_size = max(1, (size - 4 * KB) // tiles)

    def meta(data_at):
        infos = b"".join(full_box(b"infe", struct.pack(">HH", i, 0) + b"hvc1\0", 2)
                         for i in range(1, tiles + 1))
        infos += full_box(b"infe", struct.pack(">HH", 49, 0) + b"grid\0", 2)
        infos += full_box(b"infe", struct.pack(">HH", 50, 0) + b"Exif\0", 2)
        places = b"".join(struct.pack(">HHHHII", i, 0, 0, 1, data_at + (i - 1) * tile_size,
                                      tile_size) for i in range(1, tiles + 1))
        places += struct.pack(">HHHHII", 49, 1, 0, 1, 0, len(grid))
        places += struct.pack(">HHHHII", 50, 0, 0, 1, data_at + tiles * tile_size, len(exif))
        iloc = full_box(b"iloc", b"\x44\x00" + struct.pack(">H", tiles + 2) + places, 1)
        iref = full_box(b"iref", box(b"dimg", struct.pack(">HH", 49, tiles) +
                                     b"".join(struct.pack(">H", i) for i in range(1, tiles + 1))) +
                        box(b"cdsc", struct.pack(">HHH", 50, 1, 49)))
        ipco = box(b"ipco", box(b"hvcC", bytes(rng.randrange(256) for _ in range(100))) +
                   full_box(b"ispe", struct.pack(">II", 512, 512)) +
                   full_box(b"ispe", struct.pack(">II", 4032, 3024)) + box(b"irot", b"\x00"))
        ipma = full_box(b"ipma", struct.pack(">I", tiles + 1) +
                        b"".join(struct.pack(">HBBB", i, 2, 0x81, 0x02) for i in range(1, tiles + 1)) +
                        struct.pack(">HBBB", 49, 2, 0x03, 0x84))
        return full_box(b"meta", box(b"hdlr", bytes(8) + b"pict" + bytes(13)) +
                        full_box(b"pitm", struct.pack(">H", 49)) + iloc +
                        full_box(b"iinf", struct.pack(">H", tiles + 2) + infos) + iref +
                        box(b"iprp", ipco + ipma) + box(b"idat", grid))

    brands = box(b"ftyp", b"heic" + bytes(4) + b"mif1MiHEmiafMiHBheic")
    data_at = len(brands) + len(meta(0)) + 8
    return (brands + meta(data_at) + box(b"mdat", rng.randbytes(tiles * tile_size) + exif))


# ---- the corpus -----------------------------------------------------------

def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    quick = "--quick" in sys.argv[2:]
    scale = 10 if quick else 1
    rng = random.Random(SEED)
    date = FIRST_DATE
    large, small = out / "large", out / "small"
    large.mkdir(parents=True, exist_ok=True)
    small.mkdir(parents=True, exist_ok=True)

    # Every JPEG gets its own second, so date-named copies never collide.
    for i in range(1, LARGE_JPEGS // scale + 1):
        date += timedelta(seconds=rng.randint(5, 400))
        size = rng.randint(1 * MB, 4 * MB)
        data = exif_jpeg(rng, size, date, 4000, 3000, rng.randint(6 * KB, 14 * KB), 256 * KB)
        (large / f"L{i:04d}.jpg").write_bytes(data)

    for i in range(1, SMALL_JPEGS // scale + 1):
        date += timedelta(seconds=rng.randint(5, 400))
        size = rng.randint(5 * KB, 100 * KB)
        data = exif_jpeg(rng, size, date, 640, 480, rng.randint(1 * KB, 3 * KB), 16 * KB)
        (small / f"s{i:04d}.jpg").write_bytes(data)

    for i in range(1, SMALL_OTHERS // scale + 1):
        (small / f"p{i:03d}.png").write_bytes(png(rng, rng.randint(5 * KB, 100 * KB)))
        (small / f"g{i:03d}.gif").write_bytes(gif(rng, rng.randint(5 * KB, 100 * KB)))
        (small / f"b{i:03d}.bmp").write_bytes(bmp(rng, rng.randint(5 * KB, 100 * KB)))
        (small / f"t{i:03d}.tif").write_bytes(tiff(rng, rng.randint(5 * KB, 100 * KB), i % 2 == 0))

    rawweb = out / "rawweb"
    rawweb.mkdir(parents=True, exist_ok=True)
    kinds = [("cr3", cr3), ("raf", raf), ("orf", orf), ("rw2", rw2)]
    for i in range(1, RAW_FILES // scale + 1):
        date += timedelta(seconds=rng.randint(5, 400))
        extension, make = kinds[i % len(kinds)]
        (rawweb / f"r{i:02d}.{extension}").write_bytes(make(rng, rng.randint(12 * MB, 24 * MB), date))
    for i in range(1, WEBP_FILES // scale + 1):
        date += timedelta(seconds=rng.randint(5, 400))
        (rawweb / f"w{i:03d}.webp").write_bytes(webp(rng, rng.randint(20 * KB, 200 * KB), date))
    # A generator of its own, so that the files above stay as they were.
    heic_rng = random.Random(SEED + 1)
    heic_dir = out / "heic"
    heic_dir.mkdir(parents=True, exist_ok=True)
    for i in range(1, HEIC_PHOTOS // scale + 1):
        date += timedelta(seconds=heic_rng.randint(5, 400))
        data = heic(heic_rng, heic_rng.randint(1 * MB, 3 * MB), date)
        (heic_dir / f"H{i:04d}.heic").write_bytes(data)


if __name__ == "__main__":
    main()
