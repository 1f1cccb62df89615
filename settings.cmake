# What makes this firmware one board's. Override a value with -DNAME=VALUE; code reads them from "generated/settings.h".
set(BOARD_MAKER "NORV" CACHE STRING "The maker's name")
set(BOARD_MODEL "TARNO K510M-D" CACHE STRING "The board's model")
set(FIRMWARE_VERSION "5220" CACHE STRING "Four digits")
set(FIRMWARE_DATE "09/12/2019" CACHE STRING "Month, day and year of the release")
set(SIGNING_KEY "" CACHE FILEPATH "The RSA-3072 key that signs updates; without one, a development key is made")
set(CONSOLE_LOCK_PASSWORD "FlashingNow" CACHE STRING "Eleven characters; locks the keyboard during an update")
set(PASSWORD_CONSTANT "0xB5A3" CACHE STRING "The older, reversible encoding of stored passwords; odd, at least 0x8000")
set(ACPI_OEM_ID "NORV" CACHE STRING "At most six characters")
# The reference board has no test keys of its own: these are the digests of the texts "NORV test certificate 1" and "2".
set(KNOWN_CERTIFICATE_DIGESTS
    "aa33f553aa9b5990076cf27468835a2ae6d3acd548f54f6f53a63244904cfe35 \
5d716ae737c0392390a92c26e0171d701124d1a1d2cdad44d84a1b68146d61c7"
    CACHE STRING "SHA-256 digests of the certificates that setup points out among the secure-boot keys")
set(UPDATE_HOST "update.norv.test" CACHE STRING "The update server")
set(SECOND_UPDATE_HOST "release.norv.test" CACHE STRING "The update server when \"FTMActiveFlag\" is not 1")
set(INDEX_HOST "index.norv.test" CACHE STRING "The name that DNS_GetIdxIPbyName looks up")
set(PUBLIC_DNS_SERVER "192.0.2.53" CACHE STRING "Asked with DHCP, and when another name server is silent")
