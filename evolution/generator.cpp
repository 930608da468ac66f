#include "evolution/generator.h"

namespace {

constexpr std::uint64_t golden_gamma = 0x9e3779b97f4a7c15ull;

// A bijection of 64-bit words that spreads every input bit over the output.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27u)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31u);
}

}  // namespace

void Generator::reseed(std::uint64_t seed, std::uint64_t stream) {
  // The first two words are bijections of seed and of stream alone, so two
  // different pairs never start alike; the rest follow from both.
  std::uint64_t words[4];
  words[0] = mix(seed + golden_gamma);
  words[1] = mix(stream + 2 * golden_gamma);
  std::uint64_t z = words[0] ^ std::rotl(words[1], 32);
  const auto draw = [&z] { return mix(z += golden_gamma); };
  words[2] = draw();
  words[3] = draw() | 1u;  // never the all-zero state, which would stay zero
  words_.set_state(words);
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t low = draw(), high = draw();
    lanes_.s0[k] = static_cast<std::uint32_t>(low);
    lanes_.s1[k] = static_cast<std::uint32_t>(low >> 32u);
    lanes_.s2[k] = static_cast<std::uint32_t>(high);
    lanes_.s3[k] = static_cast<std::uint32_t>(high >> 32u) | 1u;
  }
}
