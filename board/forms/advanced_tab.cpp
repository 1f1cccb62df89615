#include "board/forms/form_writer.h"

namespace board {
namespace {

/// The bytes of "Setup" that only these forms give a meaning.
namespace Own {
enum : size_t {
  Virtualization = 100,
  Multithreading,
  ExecuteDisable,
  IdleStates,
  Iommu,
  SataController = 110,
  SmartSelfTest,
  FirstSataPort,
  LegacyUsb = 120,
  XhciHandOff,
  UsbMassStorage,
  Audio = 130,
  Lan,
  LanOptionRom,
  SerialPort,
  PrimaryDisplay,
  Above4G,
  AfterPowerLoss = 140,
  ErpReady,
  WakeByPcie,
  WakeByKeyboard,
  WakeByClock,
  WakeHour,
  WakeMinute,
};
}  // namespace Own

void WriteProcessor(FormWriter& f) {
  f.SettingsForm(Form::Processor, S::CpuConfiguration, [&] {
    f.Text(S::ProcessorName, S::ProcessorNameValue);
    f.Rule();
    f.Toggle({S::Virtualization, S::VirtualizationHelp}, InSetup(Own::Virtualization), true);
    f.GrayOutIf(Is(InSetup(Own::Virtualization), false), [&] {
      f.Toggle({S::Iommu, S::IommuHelp}, InSetup(Own::Iommu), true);
    });
    f.Toggle({S::Multithreading, S::MultithreadingHelp}, InSetup(Own::Multithreading), true);
    f.Toggle({S::ExecuteDisable, S::ExecuteDisableHelp}, InSetup(Own::ExecuteDisable), true);
    f.Toggle({S::IdleStates, S::IdleStatesHelp}, InSetup(Own::IdleStates), true);
  });
}

void WriteSata(FormWriter& f) {
  f.SettingsForm(Form::Sata, S::SataConfiguration, [&] {
    f.Toggle({S::SataController, S::SataControllerHelp}, InSetup(Own::SataController), true);
    f.SuppressIf(Is(InSetup(Own::SataController), false), [&] {
      f.Toggle({S::SmartSelfTest, S::SmartSelfTestHelp}, InSetup(Own::SmartSelfTest), true);
      f.Rule();
      size_t port = Own::FirstSataPort;
      for (const EFI_STRING_ID name : {S::SataPort1, S::SataPort2, S::SataPort3, S::SataPort4})
        f.Switch({name, S::SataPortHelp}, InSetup(port++), true);
    });
    f.Rule();
    f.Choice({S::RaidController, S::RaidControllerHelp}, {BoardVar::RaidHealth},
             {{S::Disabled, 0}, {S::Enabled, 1}, {S::RaidDegraded, 2}}, 0);
  });
}

void WriteUsb(FormWriter& f) {
  f.SettingsForm(Form::Usb, S::UsbConfiguration, [&] {
    f.Choice({S::LegacyUsb, S::LegacyUsbHelp}, InSetup(Own::LegacyUsb),
             {{S::Auto, 2}, {S::Enabled, 1}, {S::Disabled, 0}}, 1);
    f.Toggle({S::XhciHandOff, S::XhciHandOffHelp}, InSetup(Own::XhciHandOff), true);
    f.Toggle({S::UsbMassStorage, S::UsbMassStorageHelp}, InSetup(Own::UsbMassStorage), true);
  });
}

void WriteOnboardDevices(FormWriter& f) {
  f.SettingsForm(Form::OnboardDevices, S::OnboardDevices, [&] {
    f.Toggle({S::Audio, S::AudioHelp}, InSetup(Own::Audio), true);
    f.Switch({S::Lan, S::LanHelp}, InSetup(Own::Lan), true);
    f.SuppressIf(Is(InSetup(Own::Lan), false), [&] {
      f.Switch({S::LanOptionRom, S::LanOptionRomHelp}, InSetup(Own::LanOptionRom), false);
    });
    f.Switch({S::SerialPort, S::SerialPortHelp}, InSetup(Own::SerialPort), true);
    f.Choice({S::PrimaryDisplay, S::PrimaryDisplayHelp}, InSetup(Own::PrimaryDisplay),
             {{S::Auto, 0}, {S::IntegratedGraphics, 1}, {S::GraphicsCard, 2}}, 0);
    f.Toggle({S::Above4G, S::Above4GHelp}, InSetup(Own::Above4G), false);
  });
}

void WritePower(FormWriter& f) {
  f.SettingsForm(Form::Power, S::PowerManagement, [&] {
    f.Choice({S::AfterPowerLoss, S::AfterPowerLossHelp}, InSetup(Own::AfterPowerLoss),
             {{S::PowerOff, 0}, {S::PowerOn, 1}, {S::LastState, 2}}, 0);
    f.Toggle({S::ErpReady, S::ErpReadyHelp}, InSetup(Own::ErpReady), false);
    f.GrayOutIf(Is(InSetup(Own::ErpReady), true), [&] {
      f.Toggle({S::WakeByPcie, S::WakeHelp}, InSetup(Own::WakeByPcie), false);
      f.Toggle({S::WakeByKeyboard, S::WakeHelp}, InSetup(Own::WakeByKeyboard), false);
      f.Toggle({S::WakeByClock, S::WakeByClockHelp}, InSetup(Own::WakeByClock), false);
      f.SuppressIf(Is(InSetup(Own::WakeByClock), false), [&] {
        f.Number({S::WakeHour, S::WakeByClockHelp}, InSetup(Own::WakeHour), {0, 23}, 7);
        f.Number({S::WakeMinute, S::WakeByClockHelp}, InSetup(Own::WakeMinute), {0, 59}, 30);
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
