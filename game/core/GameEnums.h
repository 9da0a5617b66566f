// The game's shared enumerations with their fixed values, and name tables so that scripts and
// settings can write members as "TypeItems.magnet".
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace tz {

// Each list is X(member, value). The values are stored, compared and used as table indices,
// so they never change.

#define TZ_ENUM_STATUS_GAME(X) \
  X(menu, 0)                   \
  X(start, 1)                  \
  X(play, 2)                   \
  X(pause, 3)                  \
  X(flyScene, 4)               \
  X(over, 5)                   \
  X(bonusEffect, 6)            \
  X(stop, 7)

#define TZ_ENUM_TYPE_ITEMS(X) \
  X(coin, 0)                  \
  X(key, 1)                   \
  X(sneaker, 2)               \
  X(magnet, 3)                \
  X(jetpack, 4)               \
  X(trampoline, 5)            \
  X(xpoint, 6)                \
  X(hoverboard, 7)            \
  X(scoreBooster, 8)          \
  X(headStart, 9)             \
  X(mysteryBox, 10)           \
  X(hoverbike, 11)            \
  X(balloon, 12)              \
  X(missions, 13)             \
  X(challenge, 14)            \
  X(nextGate, 15)             \
  X(roadBonus, 16)            \
  X(boxBonus, 17)             \
  X(startTunner, 18)          \
  X(endTunner, 19)

// 2 to 10 are the run states, 12 to 19 the jump states, 20 to 26 the fall states.
#define TZ_ENUM_TYPE_ANI_RUN(X) \
  X(none, 0)                    \
  X(idleMenu, 1)                \
  X(runNormal, 2)               \
  X(runMagnet, 3)               \
  X(runSkis, 4)                 \
  X(runSkisMagnet, 5)           \
  X(runRocket, 6)               \
  X(runRocketMagnet, 7)         \
  X(runCable, 8)                \
  X(runCableMagnet, 9)          \
  X(runJumper, 10)              \
  X(runBonus, 11)               \
  X(jumpNormal, 12)             \
  X(jumpPower, 13)              \
  X(jumpMagnet, 14)             \
  X(jumpMagnetPower, 15)        \
  X(jumpSkis, 16)               \
  X(jumpSkisPower, 17)          \
  X(jumpSkisMagnet, 18)         \
  X(jumpSkisMagnetPower, 19)    \
  X(fallNormal, 20)             \
  X(fallMagnet, 21)             \
  X(fallSkis, 22)               \
  X(fallSkisMagnet, 23)         \
  X(fallRocket, 24)             \
  X(fallCable, 25)              \
  X(fallJumper, 26)             \
  X(moveNormalLeft, 27)         \
  X(moveMagnetLeft, 28)         \
  X(moveSkisLeft, 29)           \
  X(moveSkisMagnetLeft, 30)     \
  X(moveRocketLeft, 31)         \
  X(moveRocketMagnetLeft, 32)   \
  X(moveCableLeft, 33)          \
  X(moveCableMagnetLeft, 34)    \
  X(moveNormalRight, 35)        \
  X(moveMagnetRight, 36)        \
  X(moveSkisRight, 37)          \
  X(moveSkisMagnetRight, 38)    \
  X(moveRocketRight, 39)        \
  X(moveRocketMagnetRight, 40)  \
  X(moveCableRight, 41)         \
  X(moveCableMagnetRight, 42)   \
  X(downNormal, 43)             \
  X(downMagnet, 44)             \
  X(downSkis, 45)               \
  X(downSkisMagnet, 46)         \
  X(callSkis, 47)               \
  X(balloonUp, 48)              \
  X(balloonDown, 49)            \
  X(balloonDriver, 50)          \
  X(seeSideLeft, 51)            \
  X(seeSideRight, 52)           \
  X(wallLeftSkis, 53)           \
  X(wallRightSkis, 54)          \
  X(wallLeftSkisMagnet, 55)     \
  X(wallRightSkisMagnet, 56)    \
  X(dieFront, 57)               \
  X(dieBack, 58)                \
  X(dieBackScene, 59)           \
  X(dieCatch, 60)

#define TZ_ENUM_STATUS_HERO(X) \
  X(idle, 0)                   \
  X(run, 1)                    \
  X(jump, 2)                   \
  X(down, 3)                   \
  X(left, 4)                   \
  X(right, 5)                  \
  X(fall, 6)                   \
  X(fallA, 7)                  \
  X(fallB, 8)                  \
  X(fallC, 9)

#define TZ_ENUM_TYPE_BARRIER(X) \
  X(normal, 0)                  \
  X(alwaysFall, 1)              \
  X(neverFall, 2)               \
  X(slowSpeed, 3)

#define TZ_ENUM_TYPE_FALLING(X) \
  X(front, 0)                   \
  X(back, 1)                    \
  X(backScene, 2)               \
  X(policeCatch, 3)

#define TZ_ENUM_TYPE_COLLIDER(X) \
  X(top, 0)                      \
  X(bottom, 1)                   \
  X(right, 2)                    \
  X(left, 3)                     \
  X(front, 4)                    \
  X(slower, 5)

#define TZ_ENUM_TYPE_MAGNET(X) \
  X(magnet, 0)                 \
  X(sneaker, 1)                \
  X(hoverboard, 2)

// Every enumeration as (type name, member list).
#define TZ_GAME_ENUMS(E)                 \
  E(StatusGame, TZ_ENUM_STATUS_GAME)     \
  E(TypeItems, TZ_ENUM_TYPE_ITEMS)       \
  E(TypeAniRun, TZ_ENUM_TYPE_ANI_RUN)    \
  E(StatusHero, TZ_ENUM_STATUS_HERO)     \
  E(TypeBarrier, TZ_ENUM_TYPE_BARRIER)   \
  E(TypeFalling, TZ_ENUM_TYPE_FALLING)   \
  E(TypeCollider, TZ_ENUM_TYPE_COLLIDER) \
  E(TypeMagnet, TZ_ENUM_TYPE_MAGNET)

#define TZ_ENUM_MEMBER_DECL(member, value) member = value,
#define TZ_ENUM_DECL(Type, LIST) enum class Type : int32_t { LIST(TZ_ENUM_MEMBER_DECL) };
TZ_GAME_ENUMS(TZ_ENUM_DECL)
#undef TZ_ENUM_DECL
#undef TZ_ENUM_MEMBER_DECL

struct EnumMember {
  std::string_view name;
  int32_t value;
};

// The name table of one enumeration: its type name and its members in value order.
template <class E>
struct EnumTable;

#define TZ_ENUM_MEMBER_ROW(member, value) EnumMember{#member, value},
#define TZ_ENUM_TABLE(Type, LIST)                                       \
  template <>                                                           \
  struct EnumTable<Type> {                                              \
    static constexpr std::string_view typeName = #Type;                 \
    static constexpr EnumMember members[] = {LIST(TZ_ENUM_MEMBER_ROW)}; \
  };
TZ_GAME_ENUMS(TZ_ENUM_TABLE)
#undef TZ_ENUM_TABLE
#undef TZ_ENUM_MEMBER_ROW

// The member's name, or "" for a value that names no member.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const EnumMember& m : EnumTable<E>::members)
    if (m.value == static_cast<int32_t>(value)) return m.name;
  return {};
}

// Looks a member up by its bare name ("magnet").
template <class E>
constexpr bool EnumFromName(std::string_view name, E& out) {
  for (const EnumMember& m : EnumTable<E>::members)
    if (m.name == name) {
      out = static_cast<E>(m.value);
      return true;
    }
  return false;
}

// True when the number is the value of one of the members.
template <class E>
constexpr bool EnumHasValue(int64_t value) {
  for (const EnumMember& m : EnumTable<E>::members)
    if (m.value == value) return true;
  return false;
}

// The members of an enumeration named by its type name ("TypeItems"); empty if unknown.
std::span<const EnumMember> EnumMembers(std::string_view typeName);

// "TypeItems.magnet" -> 3. False (value untouched) for an unknown type or member, or text
// without exactly one type and one member.
bool ParseEnumMember(std::string_view text, int& value);

}  // namespace tz
