// The dialogs that ask for what a connection needs. Each returns false for Back.
#pragma once

#include "platform/secret_text.h"
#include "update/internet/update_server.h"

namespace update {

bool AskPppoeAccount(std::u16string& account, SecretText& password);
bool AskFixedAddresses(FixedAddresses& fixed);

}  // namespace update
