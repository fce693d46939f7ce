#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <optional>

namespace zr {

/// Where each region of the radio's 4096-byte configuration memory lies.
/// Every address used anywhere in the program comes from here or from the
/// field table of the block that owns it.
namespace Region {
constexpr int ImageSize = 0x1000;
constexpr int RowCount = 256;
constexpr int RowSize = 16;

constexpr int Channels = 0x000;     ///< 128 records of 16 bytes, channel n is row n-1
constexpr int ChannelNames = 0x800; ///< 128 slots of 8 bytes
constexpr int VfoA = 0xC00;
constexpr int VfoB = 0xC10;
constexpr int InUseMap = 0xC20;   ///< 16 bytes, bit (n-1)%8 of byte (n-1)/8
constexpr int ScanAddMap = 0xC30; ///< same layout as the in-use map
constexpr int ModelText = 0xC40;  ///< "ZR740D", 6 ASCII bytes
constexpr int ModelTextSize = 6;
constexpr int KeptByte = 0xC46;        ///< survives New and band-limit changes
constexpr int BandLimitBytes = 0xC48;  ///< 8 bytes, see encodeBandLimits
constexpr int EmbeddedMessage = 0xC50; ///< 16 characters
constexpr int EmbeddedMessageSize = 16;
constexpr int Settings = 0xC60; ///< optional features, 0xC60-0xC8F
constexpr int SettingsEnd = 0xC8F;
constexpr int ChannelRefByte = 0xC6C;      ///< a channel number - 1, 0xFF none
constexpr int PriorityChannelByte = 0xC6D; ///< the same; in the optional features
constexpr int BroadcastRadio = 0xC90;      ///< 0xC90-0xCBF
constexpr int MskCodes = 0xCC0;            ///< own code and call list, 0xCC0-0xCE7
constexpr int CallChannel = 0xCF0;
constexpr int Dtmf = 0xD00;        ///< 0xD00-0xDEF
constexpr int FiveTone = 0xE00;    ///< 0xE00-0xE9F
constexpr int CtcssTable = 0xEA0;  ///< 50 entries of 2 bytes
constexpr int DcsTable = 0xF10;    ///< 83 entries of 2 bytes
constexpr int OptSignal = 0xFB6;   ///< two option-signal bytes in otherwise unused space
constexpr int Calibration = 0xFC0; ///< last 64-byte block, 0xFC0-0xFFF
constexpr int CalibrationSize = 64;
constexpr int WriteEnd = 0xFC0; ///< a radio write sends 0x000 up to here (exclusive)
} // namespace Region

/// Lower and upper limit of band 0 (VHF) and band 1 (UHF) in whole MHz.
struct BandLimits
{
    int lower[2] = {134, 400};
    int upper[2] = {176, 480};
    bool operator==(const BandLimits &) const = default;
};

/// Some bits of one image byte: its address and the mask of the bits.
struct BitSpan
{
    int address;
    quint8 mask;
    bool operator==(const BitSpan &) const = default;
};

/// The one copy of the radio's memory, with its band limits and the baseline
/// that tells whether there are unsaved changes. Owned by whoever creates it
/// (the main window, a command of the CLI, a test); editors get a reference.
///
/// Addresses outside 0x000-0xFFF are programming faults and abort loudly.
class MemoryImage
{
public:
    /// A new image is the default image for the default band limits.
    MemoryImage();

    quint8 byte(int address) const
    {
        check(address);
        return quint8(m_bytes.constData()[address]);
    }
    void setByte(int address, quint8 value)
    {
        check(address);
        m_bytes[address] = char(value);
    }

    /// The bits of `mask` at `address`, shifted down to bit 0.
    int bits(int address, quint8 mask) const;
    /// Replaces only the bits of `mask` at `address` (read-modify-write).
    void setBits(int address, quint8 mask, int value);

    /// `count` bytes from `address`.
    QByteArray read(int address, int count) const;
    /// Copies `data` into the image from `address` on.
    void write(int address, const QByteArray &data);
    void fill(int address, int count, quint8 value);

    /// All 4096 bytes in address order.
    const QByteArray &bytes() const { return m_bytes; }
    /// Replaces all 4096 bytes; `data` must be exactly 4096 bytes long.
    void replace(const QByteArray &data);

    BandLimits &bandLimits() { return m_limits; }
    const BandLimits &bandLimits() const { return m_limits; }

    /// Rebuilds the whole image from the defaults with the current band limits
    /// (keeping the byte at 0xC46) and takes the baseline.
    void buildDefaultImage();
    /// Band limits back to 134-176 / 400-480, written into the image.
    void resetBandLimits();
    /// Writes the in-memory band limits into 0xC48-0xC4F.
    void encodeBandLimits();
    /// Reads the band limits from 0xC48-0xC4F; unusable values give the defaults.
    void decodeBandLimits();
    /// The band limits 0xC48-0xC4F hold, or none when they are unusable (a
    /// digit above 9, or a lower limit not below its upper limit). Changes
    /// nothing.
    std::optional<BandLimits> storedBandLimits() const;
    /// One stored limit in MHz (0 band 0 lower, 1 band 0 upper, 2 band 1
    /// lower, 3 band 1 upper), or -1 when one of its digits is above 9.
    int storedBandLimit(int index) const;
    /// Writes one limit (0-999 MHz) into its two bytes, as encodeBandLimits
    /// does; the in-memory band limits do not change.
    void storeBandLimit(int index, int mhz);
    /// Writes the system's CTCSS and DCS tables into the image.
    void writeToneTables();

    void takeBaseline() { m_baseline = m_bytes; }
    bool isModified() const { return m_bytes != m_baseline; }
    const QByteArray &baseline() const { return m_baseline; }

private:
    static void check(int address, int count = 1)
    {
        if (address < 0 || count < 0 || address + count > Region::ImageSize) [[unlikely]]
            outside(address, count);
    }
    [[noreturn]] static void outside(int address, int count);

    QByteArray m_bytes;
    QByteArray m_baseline;
    BandLimits m_limits;
};

} // namespace zr
