// File systems and the block devices beneath them.
#pragma once

#include "platform/uefi/device_path.h"

inline constexpr uint64_t EFI_FILE_MODE_READ = 0x01;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x02;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = uint64_t{1} << 63;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = "09576E92-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
  char16_t FileName[];
};
static_assert(offsetof(EFI_FILE_INFO, FileName) == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = "09576E93-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint64_t Size;
  bool ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[];
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) == 36);

/// The information type whose answer is the bare label.
inline constexpr EFI_GUID EFI_FILE_SYSTEM_VOLUME_LABEL_ID = "DB47D7D3-FE81-11D3-9A35-0090273FC14D"_guid;

struct EFI_FILE_PROTOCOL {
  using Self = EFI_FILE_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* Open)(Self*, Self** file, const char16_t* name, uint64_t mode, uint64_t attributes);
  EFI_STATUS(EFIAPI* Close)(Self*);
  EFI_STATUS(EFIAPI* Delete)(Self*);
  EFI_STATUS(EFIAPI* Read)(Self*, size_t* size, void* data);
  EFI_STATUS(EFIAPI* Write)(Self*, size_t* size, const void* data);
  EFI_STATUS(EFIAPI* GetPosition)(Self*, uint64_t* position);
  EFI_STATUS(EFIAPI* SetPosition)(Self*, uint64_t position);
  EFI_STATUS(EFIAPI* GetInfo)(Self*, const EFI_GUID* type, size_t* size, void* info);
  EFI_STATUS(EFIAPI* SetInfo)(Self*, const EFI_GUID* type, size_t size, const void* info);
  EFI_STATUS(EFIAPI* Flush)(Self*);
};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B22-6459-11D2-8E39-00A0C969723B"_guid;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*, EFI_FILE_PROTOCOL** root);
};

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  bool RemovableMedia;
  bool MediaPresent;
  bool LogicalPartition;
  bool ReadOnly;
  bool WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS(EFIAPI* Reset)(Self*, bool extended);
  EFI_STATUS(EFIAPI* ReadBlocks)(Self*, uint32_t mediaId, EFI_LBA, size_t size, void* data);
  EFI_STATUS(EFIAPI* WriteBlocks)(Self*, uint32_t mediaId, EFI_LBA, size_t size, const void* data);
  EFI_STATUS(EFIAPI* FlushBlocks)(Self*);
};

struct EFI_DISK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "CE345171-BA0B-11D2-8E4F-00A0C969723B"_guid;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* ReadDisk)(EFI_DISK_IO_PROTOCOL*, uint32_t mediaId, uint64_t offset, size_t size, void* data);
  EFI_STATUS(EFIAPI* WriteDisk)
  (EFI_DISK_IO_PROTOCOL*, uint32_t mediaId, uint64_t offset, size_t size, const void* data);
};

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;
  static constexpr EFI_GUID kIdeInterface = "5E948FE3-26D3-42B5-AF17-610287188DEC"_guid;
  static constexpr EFI_GUID kAhciInterface = "9E498932-4ABC-45AF-A34D-0247787BE7C6"_guid;
  static constexpr EFI_GUID kUsbInterface = "CB871572-C11A-47B5-B492-675EAFA77727"_guid;
  static constexpr EFI_GUID kNvmeInterface = "3AB14680-5D3F-4A4D-BCDC-CC380018C7F7"_guid;
  using Self = EFI_DISK_INFO_PROTOCOL;

  EFI_GUID Interface;
  EFI_STATUS(EFIAPI* Inquiry)(Self*, void* data, uint32_t* size);
  EFI_STATUS(EFIAPI* Identify)(Self*, void* data, uint32_t* size);
  EFI_STATUS(EFIAPI* SenseData)(Self*, void* data, uint32_t* size, uint8_t* count);
  EFI_STATUS(EFIAPI* WhichIde)(Self*, uint32_t* channel, uint32_t* device);
};

/// Commands to an NVMe controller, on the controller's handle.
struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr EFI_GUID kGuid = "52C78312-8EDC-4233-98F2-1A1AA5E388A5"_guid;
  using Self = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

  struct Mode {
    uint32_t Attributes;
    uint32_t IoAlign;
    uint32_t NvmeVersion;
  };

  struct Command {
    static constexpr uint8_t kCdw10Valid = 0x04;

    uint32_t Cdw0;  ///< The opcode in the low byte.
    uint8_t Flags;  ///< Which of the double words from 10 on count.
    uint32_t Nsid;
    uint32_t Cdw2, Cdw3, Cdw10, Cdw11, Cdw12, Cdw13, Cdw14, Cdw15;
  };
  static_assert(sizeof(Command) == 44 && offsetof(Command, Nsid) == 8);

  struct Completion {
    uint32_t Dw0, Dw1, Dw2, Dw3;
  };

  struct CommandPacket {
    static constexpr uint8_t kAdminQueue = 0;

    uint64_t CommandTimeout;  ///< In units of 100 ns; 0 waits for ever.
    void* TransferBuffer;
    uint32_t TransferLength;
    void* MetadataBuffer;
    uint32_t MetadataLength;
    uint8_t QueueType;
    Command* NvmeCmd;
    Completion* NvmeCompletion;
  };
  static_assert(sizeof(CommandPacket) == 56 && offsetof(CommandPacket, NvmeCmd) == 40);

  Mode* mode;
  EFI_STATUS(EFIAPI* PassThru)(Self*, uint32_t namespaceId, CommandPacket* packet, EFI_EVENT event);
  void* GetNextNamespace;
  void* BuildDevicePath;
  void* GetNamespace;
};

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;

  EFI_STATUS(EFIAPI* LoadFile)
  (EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, bool bootPolicy, size_t* size, void* data);
};
