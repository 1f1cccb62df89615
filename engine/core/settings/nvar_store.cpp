#include "engine/core/settings/nvar_store.h"

#include "platform/text.h"

namespace engine {
namespace {

struct [[gnu::packed]] NVAR_HEADER {
  static constexpr uint32_t kSignature = 0x5241564E;
  static constexpr uint32_t kNoNextVersion = 0xFFFFFF;
  enum : uint8_t { AsciiName = 0x02, OwnGuid = 0x04, DataOnly = 0x08, Extended = 0x10, Valid = 0x80, Erased = 0xFF };

  uint32_t Signature;
  uint16_t Size;
  uint32_t Next : 24;
  uint32_t Attributes : 8;

  bool HasPlausibleSize() const { return Size > sizeof *this && Size != UINT16_MAX; }
};
static_assert(sizeof(NVAR_HEADER) == 10);

struct Record {
  size_t offset;
  NVAR_HEADER header;
  /// A later version has neither.
  EFI_GUID guid{};
  std::u16string name;
  Bytes data;

  bool Has(uint8_t attribute) const { return header.Attributes & attribute; }
  bool IsHead() const { return Has(NVAR_HEADER::Valid) && !Has(NVAR_HEADER::DataOnly); }
};

/// What lies between the header and the extended header; nothing when that one is malformed or its checksum fails.
std::optional<Bytes> BodyOf(const Record& record, Bytes whole) {
  constexpr uint8_t kHasChecksum = 0x01;
  const Bytes body = whole.subspan(sizeof(NVAR_HEADER));
  if (!record.Has(NVAR_HEADER::Extended)) return body;
  const size_t extended = *ReadAt<uint16_t>(whole, whole.size() - sizeof(uint16_t));
  if (extended <= sizeof(uint16_t) || extended > body.size()) return std::nullopt;
  const uint8_t sum = record.header.Attributes + (record.header.Size >> 8) + record.header.Size;
  if (record.Has(NVAR_HEADER::Valid) && (body[body.size() - extended] & kHasChecksum) && sum != Checksum8(body))
    return std::nullopt;
  return body.first(body.size() - extended);
}

bool ReadIdentity(ByteReader& in, Bytes store, Record& record) {
  const auto fromTable = [store](size_t index) {
    return ReadAt<EFI_GUID>(store, store.size() - (index + 1) * sizeof(EFI_GUID));
  };
  const auto guid = record.Has(NVAR_HEADER::OwnGuid) ? in.Read<EFI_GUID>()
                    : in.AtEnd()                     ? std::nullopt
                                                     : fromTable(*in.U8());
  if (!guid) return false;
  record.guid = *guid;
  const size_t before = in.Position();
  record.name = record.Has(NVAR_HEADER::AsciiName) ? Widen(in.Text<char>().value_or("")) : in.Text().value_or(u"");
  return in.Position() != before;
}

/// Nothing unless a valid record lies there.
std::optional<Record> RecordAt(Bytes store, size_t offset) {
  const auto header = ReadAt<NVAR_HEADER>(store, offset);
  if (!header || header->Signature != NVAR_HEADER::kSignature || header->Attributes == NVAR_HEADER::Erased ||
      !header->HasPlausibleSize())
    return std::nullopt;
  if (header->Next != NVAR_HEADER::kNoNextVersion &&
      (header->Next < header->Size || header->Next > store.size() - offset))
    return std::nullopt;

  Record record{offset, *header};
  const auto whole = Slice(store, offset, header->Size);
  const auto body = whole ? BodyOf(record, *whole) : std::nullopt;
  if (!body) return std::nullopt;
  ByteReader in(*body);
  if (!record.Has(NVAR_HEADER::DataOnly) && !ReadIdentity(in, store, record)) return std::nullopt;
  record.data = in.Rest();
  return record;
}

Bytes NvarGetLatestData(Bytes store, Record record) {
  while (record.header.Next != NVAR_HEADER::kNoNextVersion) {
    auto newer = RecordAt(store, record.offset + record.header.Next);
    if (!newer) break;
    record = std::move(*newer);
  }
  return record.data;
}

}  // namespace

std::optional<Bytes> NvarGetVariable(Bytes store, std::u16string_view name, const EFI_GUID& guid) {
  if (!RecordAt(store, 0)) return std::nullopt;
  // A damaged record is stepped over for as long as its size can be believed.
  for (size_t offset = 0; const auto header = ReadAt<NVAR_HEADER>(store, offset); offset += header->Size) {
    if (!header->HasPlausibleSize()) break;
    const auto record = RecordAt(store, offset);
    if (record && record->IsHead() && record->name == name && record->guid == guid)
      return NvarGetLatestData(store, *record);
  }
  return std::nullopt;
}

}  // namespace engine
