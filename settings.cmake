# What makes this firmware one board's. Override a value with -DNAME=VALUE; code reads them from "generated/settings.h".
set(BOARD_MAKER "NORV" CACHE STRING "The maker's name")
set(BOARD_MODEL "TARNO K510M-D" CACHE STRING "The board's model")
set(FIRMWARE_VERSION "5220" CACHE STRING "Four digits")
set(FIRMWARE_DATE "09/12/2019" CACHE STRING "Month, day and year of the release")
set(SIGNING_KEY "" CACHE FILEPATH "The RSA-3072 key that signs updates; without one, a development key is made")
set(CONSOLE_LOCK_PASSWORD "FlashingNow" CACHE STRING "Eleven characters; locks the keyboard during an update")
set(PASSWORD_CONSTANT "0xB5A3" CACHE STRING "Obscures stored passwords; odd, and at least 0x8000")
set(ACPI_OEM_ID "NORV" CACHE STRING "At most six characters")
