// Which of the board maker's handlers run at each hook, in order.
#include "engine/core/boot/boot_menu.h"
#include "engine/core/drive_security.h"
#include "engine/core/maker/boot_notices.h"
#include "engine/core/maker/csm_policy.h"
#include "engine/core/maker/handlers.h"
#include "engine/core/maker/platform_requests.h"
#include "engine/core/maker/processor_setup.h"
#include "engine/core/maker/security_state.h"
#include "engine/core/maker/setup_service.h"
#include "engine/core/maker/table_copy.h"
#include "engine/core/passwords.h"
#include "engine/core/screen/graphics.h"
#include "engine/core/setup_entry.h"
#include "engine/forms/textui/front_end_handlers.h"

namespace engine {

const HOOK_TABLE kHookTable = {
    .plain =
        {
            {Hook::QuietBootScreen,
             {ShowPostLogoAndPrompt, HandleResetRequest, ShowUhdPostImage, SignalConsoleReadyGroup, ShowBlankUhdImage}},
            {Hook::SetupEntry, {CheckSetupPassword, RenameDriveBootOptions, NotifySetupEntry}},
            {Hook::BeforeBoot, {}},
            {Hook::CacheReady, {InitPostDefaults, InstallEngineStatusProtocol}},
            {Hook::BootFlowStart, {}},
            {Hook::PollKeys, {PollPostKeys, CallPlatformPostPoll}},
            {Hook::BeforeLegacyBoot, {SelectBootGraphicsMode, ClearLegacyTableCopy}},
            {Hook::AfterLegacyBoot, {DeleteLastBoot, RetryLegacyGroupBoot}},
            {Hook::BeforeImageStart,
             {StopPostTimer, SelectBootGraphicsMode, PublishTablesToPlatform, NotifyImageStart,
              LaunchRedirectedBootManager}},
            {Hook::AfterImageReturn, {NotifyImageReturn}},
            {Hook::Saved, {IncrementUpdateCount}},
            {Hook::DefaultsApplied, {CheckSecureBootKeys, CopyTpmStateToSetup}},
            {Hook::KeyWaitTurn, {}},
            {Hook::KeyRefused, {}},
            {Hook::SnapshotRestored, {}},
            {Hook::DefaultsLoaded, {}},
            {Hook::Discarded, {CheckSecureBootKeys}},
            {Hook::ValueChanged, {}},
            {Hook::TextBootMenu, {ShowBootPopupMenu}},
            {Hook::BootMenuChoice, {MarkBbsPopupCalled}},
            {Hook::BeforeReset, {ClearCmosFlagBeforeReset, ReadCpuVendorSetup, SendSataFeatureCommand}},
            {Hook::BeforeBootEntry, {}},
            {Hook::ScreenStarted, {}},
            {Hook::BeforePagesBuilt,
             {AdjustMakerPages, InstallDateTimeHandlers, KeepCpuSetupCopy<0>, KeepCpuSetupCopy<1>,
              KeepCpuSetupCopy<2>}},
            {Hook::PostScreenShown, {SignalConsoleReadyGroup}},
            {Hook::LogoDismissed, {}},
            {Hook::AfterPagesAdjusted, {PrepareCsmPolicy, InstallSetupServiceProtocol}},
        },
    .flags = {{Hook::PostPassword, {CheckUserPasswordAtPost, RegisterDriveSecurityNotify}}},
    .key = {{Hook::MapKey, {ClassifyKey}}},
    .pointer = {{Hook::MapPointer, {MapDeviceClass}}},
    .colors = {{Hook::ColorScheme, {GetSetupStateBytes}}},
    .password = {{Hook::EncodePassword, {EncodePasswordDefault}}},
    .defaults = {{Hook::ApplyDefaults, {ApplyDefaultsHook}}},
};

}  // namespace engine
