#pragma once
// Where the configuration lives in the radio's memory and in which byte form: packing RadioConfig
// into the program image before a write and unpacking it after a read, for the current layout
// (62.5 Hz "S" and 125 Hz "Y" radios) and the old layout.

#include "factory/CalibrationLookup.h"
#include "link/ProgramImage.h"
#include "model/RadioConfig.h"

#include <cstdint>
#include <vector>

namespace rvnp4 {

// Image offsets of the current layout (radio address - 0x4000).
inline constexpr std::size_t kImgChannelMap = 0;
inline constexpr std::size_t kImgProgrammingTime = 336;
inline constexpr std::size_t kImgBandMin = 361;
inline constexpr std::size_t kImgBandMax = 365;
inline constexpr std::size_t kImgPasswordBlock = 0x1D0;
inline constexpr std::size_t kImgCustomerBlock = 0x1E0;
inline constexpr std::size_t kImgAdjustmentBlock = 0x1F0;
inline constexpr std::size_t kImgChannelRecords = 16512;  // radio 0x8080; channel n at + 19 (n - 1)
inline constexpr std::size_t kImgChannelRecordSize = 19;

// Old layout: channels 1..16 only; the radio's settings follow at offset 285.
inline constexpr int kOldLayoutChannels = 16;

// The special-frequency code (0..2) of a frequency in the unit's list.
std::uint8_t SpecialFreqCode(std::uint32_t hz, bool unit125Hz);

// Packs the configuration for a current-layout radio. `now` is the programming time stamped into
// the image; the password block is always prepared from NewRadioPassword.
void GetDataForWrite(const RadioConfig& cfg, const BandWindow& band, const CalibrationLookup& cal,
                     bool unit125Hz, const ProgrammingTime& now, ProgramImage& image);
// Unpacks a current-layout image; the band is taken over only when valid, else the default band.
void SetDataToSoftware(const ProgramImage& image, bool unit125Hz, RadioConfig& cfg, BandWindow& band,
                       ProgrammingTime& lastProgrammed);

// Packs for an old-layout radio (channels 1..16). Returns how many channels in use above 16 were
// left out, so the user can be told.
int GetDataForWrite_old(const RadioConfig& cfg, ProgramImage& image);
// Unpacks an old-layout image. Returns the channels whose record is marked in use but whose
// frequency digits are not packed decimal: they are left out of use rather than read as 0 Hz.
std::vector<int> SetDataToSoftware_old(const ProgramImage& image, RadioConfig& cfg, ProgrammingTime& lastProgrammed);

// Recomputes the calibration bytes 16..18 of every channel marked in image bytes 0..31.
void ReAnalyseChInfor(ProgramImage& image, bool unit125Hz, const CalibrationLookup& cal, const BandWindow& band);

}  // namespace rvnp4
