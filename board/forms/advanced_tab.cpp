#include "board/forms/form_writer.h"

namespace board {
namespace {

constexpr BoardString kSataPortNames[] = {S::SataPort1, S::SataPort2, S::SataPort3, S::SataPort4};
static_assert(std::size(kSataPortNames) == WidthOf(SetupByte::SataPorts), "a switch for each port's byte");

void WriteProcessor(FormWriter& f) {
  f.SettingsForm(Form::Processor, S::CpuConfiguration, [&] {
    f.Text(S::ProcessorName, S::ProcessorNameValue);
    f.Rule();
    f.Toggle({S::Virtualization, S::VirtualizationHelp}, InSetup(SetupByte::Virtualization), true);
    f.GrayOutIf(Is(InSetup(SetupByte::Virtualization), false), [&] {
      f.Toggle({S::Iommu, S::IommuHelp}, InSetup(SetupByte::Iommu), true);
    });
    f.Toggle({S::Multithreading, S::MultithreadingHelp}, InSetup(SetupByte::Multithreading), true);
    f.Toggle({S::ExecuteDisable, S::ExecuteDisableHelp}, InSetup(SetupByte::ExecuteDisable), true);
    f.Toggle({S::IdleStates, S::IdleStatesHelp}, InSetup(SetupByte::IdleStates), true);
  });
}

void WriteSata(FormWriter& f) {
  f.SettingsForm(Form::Sata, S::SataConfiguration, [&] {
    f.Toggle({S::SataController, S::SataControllerHelp}, InSetup(SetupByte::SataController), true);
    f.SuppressIf(Is(InSetup(SetupByte::SataController), false), [&] {
      f.Toggle({S::SmartSelfTest, S::SmartSelfTestHelp}, InSetup(SetupByte::SmartSelfTest), true);
      f.Rule();
      for (size_t port = 0; port < std::size(kSataPortNames); ++port)
        f.Switch({kSataPortNames[port], S::SataPortHelp}, InSetup(SetupByte::SataPorts, port), true);
    });
    f.Rule();
    f.Choice({S::RaidController, S::RaidControllerHelp}, {BoardVar::RaidHealth},
             {{S::Disabled, 0}, {S::Enabled, 1}, {S::RaidDegraded, 2}}, 0);
  });
}

void WriteUsb(FormWriter& f) {
  f.SettingsForm(Form::Usb, S::UsbConfiguration, [&] {
    f.Choice({S::LegacyUsb, S::LegacyUsbHelp}, InSetup(SetupByte::LegacyUsb),
             {{S::Auto, 2}, {S::Enabled, 1}, {S::Disabled, 0}}, 1);
    f.Toggle({S::XhciHandOff, S::XhciHandOffHelp}, InSetup(SetupByte::XhciHandOff), true);
    f.Toggle({S::UsbMassStorage, S::UsbMassStorageHelp}, InSetup(SetupByte::UsbMassStorage), true);
  });
}

void WriteOnboardDevices(FormWriter& f) {
  f.SettingsForm(Form::OnboardDevices, S::OnboardDevices, [&] {
    f.Toggle({S::Audio, S::AudioHelp}, InSetup(SetupByte::Audio), true);
    f.Switch({S::Lan, S::LanHelp}, InSetup(SetupByte::Lan), true);
    f.SuppressIf(Is(InSetup(SetupByte::Lan), false), [&] {
      f.Switch({S::LanOptionRom, S::LanOptionRomHelp}, InSetup(SetupByte::LanOptionRom), false);
    });
    f.Switch({S::SerialPort, S::SerialPortHelp}, InSetup(SetupByte::SerialPort), true);
    f.Choice({S::PrimaryDisplay, S::PrimaryDisplayHelp}, InSetup(SetupByte::PrimaryDisplay),
             {{S::Auto, 0}, {S::IntegratedGraphics, 1}, {S::GraphicsCard, 2}}, 0);
    f.Toggle({S::Above4G, S::Above4GHelp}, InSetup(SetupByte::Above4G), false);
  });
}

void WritePower(FormWriter& f) {
  f.SettingsForm(Form::Power, S::PowerManagement, [&] {
    f.Choice({S::AfterPowerLoss, S::AfterPowerLossHelp}, InSetup(SetupByte::AfterPowerLoss),
             {{S::PowerOff, 0}, {S::PowerOn, 1}, {S::LastState, 2}}, 0);
    f.Toggle({S::ErpReady, S::ErpReadyHelp}, InSetup(SetupByte::ErpReady), false);
    f.GrayOutIf(Is(InSetup(SetupByte::ErpReady), true), [&] {
      f.Toggle({S::WakeByPcie, S::WakeHelp}, InSetup(SetupByte::WakeByPcie), false);
      f.Toggle({S::WakeByKeyboard, S::WakeHelp}, InSetup(SetupByte::WakeByKeyboard), false);
      f.Toggle({S::WakeByClock, S::WakeByClockHelp}, InSetup(SetupByte::WakeByClock), false);
      f.SuppressIf(Is(InSetup(SetupByte::WakeByClock), false), [&] {
        f.Number({S::WakeHour, S::WakeByClockHelp}, InSetup(SetupByte::WakeHour), {0, 23}, 7);
        f.Number({S::WakeMinute, S::WakeByClockHelp}, InSetup(SetupByte::WakeMinute), {0, 59}, 30);
      });
    });
  });
}

void WriteDriverHealth(FormWriter& f) {
  f.SettingsForm(Form::HealthDrivers, S::DriverHealth, [&] {
    f.LinkList(Var::HealthDriverCount, {S::DriverHealth, S::DriverHealthHelp}, Form::HealthControllers);
  });
  f.SettingsForm(Form::HealthControllers, S::Controllers, [&] {
    f.LinkList(Var::HealthControllerCount, {S::Controllers, S::ControllersHelp});
  });
}

}  // namespace

void WriteAdvancedTab(FormWriter& f) {
  f.SettingsForm(Form::Advanced, S::AdvancedTab, [&] {
    f.Link({S::CpuConfiguration, S::CpuConfigurationHelp}, Form::Processor);
    f.Link({S::SataConfiguration, S::SataConfigurationHelp}, Form::Sata);
    f.Link({S::UsbConfiguration, S::UsbConfigurationHelp}, Form::Usb);
    f.Link({S::OnboardDevices, S::OnboardDevicesHelp}, Form::OnboardDevices);
    f.Link({S::PowerManagement, S::PowerManagementHelp}, Form::Power);
    f.Link({S::NetworkStackConfiguration, S::NetworkStackHelp}, Form::Network);
    f.Link({S::DriverHealth, S::DriverHealthHelp}, Form::HealthDrivers);
    f.Toggle({S::FirmwareTpm, S::FirmwareTpmHelp}, InSetup(SetupByte::FirmwareTpm), false);
    f.Rule();
    f.LinkList(Var::DynamicPageCount, {S::DriverSettings});
  });
  WriteProcessor(f);
  WriteSata(f);
  WriteUsb(f);
  WriteOnboardDevices(f);
  WritePower(f);
  f.SettingsForm(Form::Network, S::NetworkStackConfiguration, [&] {
    f.Toggle({S::NetworkStack, S::NetworkStackHelp}, {BoardVar::NetworkStack}, false);
  });
  WriteDriverHealth(f);
}

}  // namespace board
