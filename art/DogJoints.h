#pragma once
// The attack dog's joints below its root (the AttackDog template builds its parts to match;
// see AssaultArt.cpp for their rest offsets). Its clips turn these, relative to the rest pose.
namespace art::dogjoint {
inline constexpr const char* Body = "Body";
inline constexpr const char* Head = "Body/Head";
inline constexpr const char* Tail = "Body/Tail";
inline constexpr const char* LegFL = "Body/LegFL";
inline constexpr const char* LegFR = "Body/LegFR";
inline constexpr const char* LegRL = "Body/LegRL";
inline constexpr const char* LegRR = "Body/LegRR";
inline constexpr const char* all[] = {Body, Head, Tail, LegFL, LegFR, LegRL, LegRR};
}  // namespace art::dogjoint
