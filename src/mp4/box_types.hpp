#pragma once

#include <cstdint>

namespace mp4 {

// A box type: its four characters read as a big-endian number.
constexpr std::uint32_t fourcc(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// The boxes and codes cuesift reads, named as ISO/IEC 14496-12 and QuickTime name them.
namespace box_type {
inline constexpr std::uint32_t ftyp = fourcc("ftyp");
inline constexpr std::uint32_t moov = fourcc("moov");
inline constexpr std::uint32_t mdat = fourcc("mdat");
inline constexpr std::uint32_t free = fourcc("free");
inline constexpr std::uint32_t skip = fourcc("skip");
inline constexpr std::uint32_t wide = fourcc("wide");
inline constexpr std::uint32_t moof = fourcc("moof");
inline constexpr std::uint32_t mvhd = fourcc("mvhd");
inline constexpr std::uint32_t trak = fourcc("trak");
inline constexpr std::uint32_t tkhd = fourcc("tkhd");
inline constexpr std::uint32_t edts = fourcc("edts");
inline constexpr std::uint32_t elst = fourcc("elst");
inline constexpr std::uint32_t mdia = fourcc("mdia");
inline constexpr std::uint32_t mdhd = fourcc("mdhd");
inline constexpr std::uint32_t elng = fourcc("elng");
inline constexpr std::uint32_t hdlr = fourcc("hdlr");
inline constexpr std::uint32_t minf = fourcc("minf");
inline constexpr std::uint32_t stbl = fourcc("stbl");
inline constexpr std::uint32_t stsd = fourcc("stsd");
inline constexpr std::uint32_t stts = fourcc("stts");
inline constexpr std::uint32_t ctts = fourcc("ctts");
inline constexpr std::uint32_t stsc = fourcc("stsc");
inline constexpr std::uint32_t stsz = fourcc("stsz");
inline constexpr std::uint32_t stz2 = fourcc("stz2");
inline constexpr std::uint32_t stco = fourcc("stco");
inline constexpr std::uint32_t co64 = fourcc("co64");
inline constexpr std::uint32_t mvex = fourcc("mvex");
inline constexpr std::uint32_t trex = fourcc("trex");
inline constexpr std::uint32_t traf = fourcc("traf");
inline constexpr std::uint32_t tfhd = fourcc("tfhd");
inline constexpr std::uint32_t tfdt = fourcc("tfdt");
inline constexpr std::uint32_t trun = fourcc("trun");
inline constexpr std::uint32_t vttc = fourcc("vttc");
inline constexpr std::uint32_t payl = fourcc("payl");
inline constexpr std::uint32_t udta = fourcc("udta");
inline constexpr std::uint32_t name = fourcc("name");
}  // namespace box_type

// Handler types: of timed text, then of the other kinds a listing names.
namespace handler {
inline constexpr std::uint32_t sbtl = fourcc("sbtl");
inline constexpr std::uint32_t text = fourcc("text");
inline constexpr std::uint32_t subt = fourcc("subt");
inline constexpr std::uint32_t clcp = fourcc("clcp");  // QuickTime's closed captions
inline constexpr std::uint32_t subp = fourcc("subp");  // DVD subtitle pictures
inline constexpr std::uint32_t vide = fourcc("vide");
inline constexpr std::uint32_t soun = fourcc("soun");
}  // namespace handler

// Sample descriptions of the text kinds that are read.
namespace sample_entry {
inline constexpr std::uint32_t tx3g = fourcc("tx3g");
inline constexpr std::uint32_t text = fourcc("text");  // QuickTime text, stored as tx3g is
inline constexpr std::uint32_t wvtt = fourcc("wvtt");
}  // namespace sample_entry

}  // namespace mp4
