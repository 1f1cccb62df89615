#pragma once

#include "platform/signature_list.h"

namespace host {

/// A list with one signature of this data.
inline std::vector<uint8_t> SignatureListOf(const EFI_GUID& type, std::string_view data) {
  const uint32_t signatureSize = sizeof(EFI_GUID) + data.size();
  const EFI_SIGNATURE_LIST header{type, static_cast<uint32_t>(sizeof header + signatureSize), 0, signatureSize};
  return ByteWriter().Write(header).Write(EFI_GUID{}).Append(BytesIn(data)).Take();
}

}  // namespace host
