#include "game/core/SaveLoadData.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace tz::game {

std::string SaveLoadData::khoaBiMat(SaveLoadData::kDefaultInitialKey);
tz::Preferences* SaveLoadData::store_ = nullptr;
std::string SaveLoadData::initialKey_(SaveLoadData::kDefaultInitialKey);

namespace {
constexpr const char* kScrambledSuffix = "mh";

void WarnNoStore() {
  static bool warned = false;
  if (!warned) {
    warned = true;
    tz::Log().warn("SaveLoadData: no preference store set, saved values are not kept");
  }
}
}  // namespace

std::string_view SaveLoadData::Table() { return {banKyTu.data(), banKyTu.size()}; }

int SaveLoadData::IndexInTable(char c) {
  // A linear search: the table is small and values are short.
  for (size_t i = 0; i < banKyTu.size(); ++i) {
    if (banKyTu[i] == c) return static_cast<int>(i);
  }
  return -1;
}

bool SaveLoadData::SetInitialKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (IndexInTable(c) < 0) return false;
  }
  initialKey_ = khoaBiMat = std::string(key);
  return true;
}

const std::string& SaveLoadData::InitialKey() { return initialKey_; }

void SaveLoadData::SetPreferences(tz::Preferences* store) { store_ = store; }

tz::Preferences* SaveLoadData::GetPreferences() { return store_; }

std::vector<int32_t> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi,
                                                   const std::string& khoa) {
  const size_t length = chuoi.size();
  const size_t m = khoa.size();
  std::vector<int32_t> positions(length, 0);
  // An empty key gives no positions at all (every slot keeps 0) instead of dividing by zero.
  if (m == 0) return positions;
  size_t filled = 0;
  // The running key is the key repeated and cut to the text's length; its i-th character is
  // khoa[i mod m], which covers the longer, equal and shorter cases alike.
  for (size_t i = 0; i < length; ++i) {
    int index = IndexInTable(khoa[i % m]);
    if (index < 0) continue;
    positions[filled++] = index;
  }
  return positions;
}

std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
  std::vector<int32_t> p = ViTriPhanTuKhoa(banro, khoa);
  std::string result;
  result.reserve(banro.size());
  for (size_t i = 0; i < banro.size(); ++i) {
    int j = IndexInTable(banro[i]);
    if (j < 0) continue;  // dropped, but its key position is used up
    result += banKyTu[static_cast<size_t>((j + p[i]) % static_cast<int>(kTableSize))];
  }
  return result;
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
  std::vector<int32_t> p = ViTriPhanTuKhoa(banma, khoa);
  std::string result;
  result.reserve(banma.size());
  for (size_t i = 0; i < banma.size(); ++i) {
    int j = IndexInTable(banma[i]);
    if (j < 0) continue;
    int k = j - p[i];
    if (k < 0) k += static_cast<int>(kTableSize);
    result += banKyTu[static_cast<size_t>(k)];
  }
  return result;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
  if (!store_) return WarnNoStore();
  store_->SetString(varName, data);
  if (MaHoa) store_->SetString(varName + kScrambledSuffix, MaHoaVigenere(data, khoaBiMat));
  store_->SaveInBackground();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  if (!store_) {
    WarnNoStore();
    return {};
  }
  std::string readable = store_->GetString(varName);
  if (!MaHoa) return readable;
  std::string scrambled = store_->GetString(varName + kScrambledSuffix);
  if (readable.empty() || scrambled.empty()) return {};
  if (GiaiMaVigenere(scrambled, khoaBiMat) == readable) return readable;
  if (khoaBiMat != initialKey_ && GiaiMaVigenere(scrambled, initialKey_) == readable) {
    // Saved before the install had its identifier: the copy moves to the install's key, so
    // the value keeps reading back whatever becomes of the initial key's values later.
    store_->SetString(varName + kScrambledSuffix, MaHoaVigenere(readable, khoaBiMat));
    store_->SaveInBackground();
    return readable;
  }
  return {};
}

void SaveLoadData::DeleteVar(const std::string& varName) {
  if (!store_) return WarnNoStore();
  store_->DeleteKey(varName);
  store_->DeleteKey(varName + kScrambledSuffix);
  store_->SaveInBackground();
}

void SaveLoadData::DeleteAllVar(const std::string& varName) {
  if (!store_) return WarnNoStore();
  store_->DeleteAll();
  store_->SaveInBackground();
}

}  // namespace tz::game
