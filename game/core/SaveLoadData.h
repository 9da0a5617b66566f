// The scrambled store: every saved text value is kept twice in the preference store, as it is
// and scrambled with a device key, and reads back only when the two copies agree.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tz {
class Preferences;
}

namespace tz::game {

// Texts are UTF-8 byte strings compared byte-wise. The table is ASCII, so every byte of a
// character outside it (a space, "_", any non-ASCII letter) is dropped by the scrambler, and
// such a value never reads back.
class SaveLoadData {
 public:
  SaveLoadData() = delete;

  // The built-in initial key: five lower-case letters and one digit, all in the table. It is
  // only the default of a setting: whoever reads the client's settings may replace it through
  // SetInitialKey. The start-up load replaces the key with the first five characters of the
  // device identifier before any value is read or written.
  static constexpr std::string_view kDefaultInitialKey = "vqtr5m";
  // The scrambling key in use.
  static std::string khoaBiMat;

  // Sets the initial key (and khoaBiMat) from a setting. An empty key or one with a character
  // outside the table is refused (false), and both keys are left as they were.
  static bool SetInitialKey(std::string_view key);
  // The initial key: the one values are scrambled with while the install has no identifier
  // (the first start could not store it, say).
  static const std::string& InitialKey();

  // The preference store every operation works on; set once at start-up. Until then writes
  // are dropped with a warning and reads give the empty text.
  static void SetPreferences(tz::Preferences* store);
  static tz::Preferences* GetPreferences();

  // Writes `data` under `varName` and, when `MaHoa`, its scrambled copy under `varName` + "mh";
  // then flushes the store.
  static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
  // The stored text; with `MaHoa`, only when both copies exist, are not empty and the
  // scrambled one unscrambles to the readable one, otherwise the empty text. A scrambled copy
  // written under the initial key while the install had no identifier reads back too, and is
  // written again under khoaBiMat: a key that changes between starts loses nothing.
  static std::string LoadData(const std::string& varName, bool MaHoa);
  // Deletes both copies, then flushes.
  static void DeleteVar(const std::string& varName);
  // Erases the whole store, then flushes. The argument is ignored.
  static void DeleteAllVar(const std::string& varName);

  static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
  static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);
  // The key position of every character of `chuoi`: the table indices of the running key, key
  // characters outside the table skipped (trailing slots stay 0).
  static std::vector<int32_t> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);

  // Index of `c` in the table, or -1.
  static int IndexInTable(char c);
  static constexpr size_t kTableSize = 67;
  static std::string_view Table();

 private:
  // The order is fixed for good: values saved under one order do not read back under another.
  static constexpr std::array<char, kTableSize> banKyTu = {
      'F', 'E', '2', 's', '8', 'y', 'T', 'q', 'k', 'g', ';', 'L', 'b', '/', 'H', '-', 'V',
      'v', '5', 'm', 'B', 'M', 'r', 'f', 'Y', '1', 'o', '0', 'A', '3', 'w', 'O', 'C', 't',
      'l', 'G', 'u', '.', 'Z', 'c', 'd', 'x', 'D', 'I', 'P', 'j', '9', ',', 'S', '7', 'K',
      'J', 'a', 'i', 'W', 'e', 'z', 'Q', '4', 'p', 'n', 'R', 'X', 'U', 'h', 'N', '6'};
  static tz::Preferences* store_;
  static std::string initialKey_;
};

}  // namespace tz::game
