#include "gedread/ged_link.h"

#include <algorithm>
#include <span>
#include <unordered_map>

namespace brisvane {
namespace {

std::string KeyText(std::string_view key) { return "@" + std::string(key) + "@"; }

void Damage(GedcomReading& reading, int32_t line, std::string text) {
  reading.damage.push_back({line, std::move(text)});
}

// The index of the record of kind `kind` that a pointer names; -1 (and the
// damage reported) when it names none.
int64_t Resolve(const GedcomRead& read, GedcomReading& reading, const GedcomPointer& pointer,
                KeyKind kind, std::string_view what) {
  if (pointer.key.empty()) {
    Damage(reading, pointer.line, std::string(what) + " is no pointer");
    return -1;
  }
  const KeyEntry* found = FindKey(read.counts.keys, pointer.key, pointer.code);
  if (found == nullptr || found->kind != kind) {
    static constexpr std::string_view kKinds[] = {"individual", "family", "note", ""};
    Damage(reading, pointer.line,
           std::string(what) + " " + KeyText(pointer.key) + " points to no " +
               std::string(found == nullptr ? "record" : kKinds[size_t(kind)]));
    return -1;
  }
  return int64_t(found->index);
}

// The text of note record `index`, read once.
const std::string& NoteText(const GedcomRead& read, size_t index,
                            std::unordered_map<size_t, std::string>& texts) {
  auto [it, added] = texts.try_emplace(index);
  if (added) {
    GedcomCursor cursor = read.notes[index];
    GedcomRecord record;
    std::vector<GedcomDamage> again;  // found when the records were first read
    ReadGedcomRecord(cursor, record, again);
    if (!record.lines.empty()) it->second = NoteRecordText(record);
  }
  return it->second;
}

// Reports each individual who is his or her own ancestor through the
// parents' families (a cycle of FAMC and HUSB or WIFE), once a cycle, at
// the individual where the walk comes back. The walk keeps its own stack,
// so a long line of ancestors needs no deep recursion.
void ReportAncestryCycles(const GedcomRead& read, GedcomReading& reading,
                          const std::vector<int64_t>& parentsOf,
                          const std::vector<int64_t>& husbandOf,
                          const std::vector<int64_t>& wifeOf) {
  const size_t people = parentsOf.size();
  enum : uint8_t { kNew, kOnPath, kDone };
  std::vector<uint8_t> state(people, kNew);
  auto parent = [&](size_t p, int side) -> int64_t {
    const int64_t j = parentsOf[p];
    if (j < 0) return -1;
    return side == 0 ? husbandOf[size_t(j)] : wifeOf[size_t(j)];
  };
  std::vector<std::pair<size_t, int>> path;  // a person and the next parent side to visit
  for (size_t start = 0; start < people; ++start) {
    if (state[start] != kNew) continue;
    path.push_back({start, 0});
    state[start] = kOnPath;
    while (!path.empty()) {
      auto& [p, side] = path.back();
      if (side > 1) {
        state[p] = kDone;
        path.pop_back();
        continue;
      }
      const int64_t q = parent(p, side++);
      if (q < 0) continue;
      if (state[size_t(q)] == kOnPath) {
        const GedcomPerson& person = read.people[size_t(q)];
        Damage(reading, person.line,
               KeyText(person.key) + " is his or her own ancestor (a cycle of FAMC and the "
                                     "parents' families)");
      } else if (state[size_t(q)] == kNew) {
        state[size_t(q)] = kOnPath;
        path.push_back({size_t(q), 0});
      }
    }
  }
}

}  // namespace

void LinkFamilies(GedcomRead& read, GedcomReading& reading,
                  const std::vector<int32_t>& rinOf, const std::vector<int32_t>& numberOf,
                  std::vector<IndividualRecord*>& individuals,
                  std::vector<MarriageRecord>& marriages, std::vector<std::string>& noteTexts) {
  const size_t people = read.people.size();
  const size_t families = read.families.size();
  // The spouses of each family, and the families naming each person.
  std::vector<int64_t> husbandOf(families, -1), wifeOf(families, -1);
  for (size_t j = 0; j < families; ++j) {
    const GedcomFamily& f = read.families[j];
    if (!f.husband.key.empty()) husbandOf[j] = Resolve(read, reading, f.husband, KeyKind::kPerson, "HUSB");
    if (!f.wife.key.empty()) wifeOf[j] = Resolve(read, reading, f.wife, KeyKind::kPerson, "WIFE");
    if (husbandOf[j] >= 0 && husbandOf[j] == wifeOf[j]) {
      Damage(reading, f.wife.line, "the family names " + KeyText(f.wife.key) +
                                       " as both husband and wife; only the husband is kept");
      wifeOf[j] = -1;
    }
    MarriageRecord& m = marriages[size_t(numberOf[j])];
    m.husbandRef = husbandOf[j] >= 0 ? rinOf[size_t(husbandOf[j])] : 0;
    m.wifeRef = wifeOf[j] >= 0 ? rinOf[size_t(wifeOf[j])] : 0;
    m.marriageDate = f.marriageDate;
    std::copy(f.marriagePlace, f.marriagePlace + 4, m.marriagePlace);
  }
  // The families naming each person, in family order: person p's are
  // spouseFamilies[firstOf[p]] up to spouseFamilies[firstOf[p + 1]].
  std::vector<uint32_t> firstOf(people + 1, 0), spouseFamilies;
  for (size_t j = 0; j < families; ++j) {
    for (int64_t p : {husbandOf[j], wifeOf[j]}) {
      if (p >= 0) ++firstOf[size_t(p) + 1];
    }
  }
  for (size_t p = 0; p < people; ++p) firstOf[p + 1] += firstOf[p];
  spouseFamilies.resize(firstOf[people]);
  {
    std::vector<uint32_t> filled(firstOf.begin(), firstOf.end() - 1);
    for (size_t j = 0; j < families; ++j) {
      for (int64_t p : {husbandOf[j], wifeOf[j]}) {
        if (p >= 0) spouseFamilies[filled[size_t(p)]++] = uint32_t(j);
      }
    }
  }
  // Each person's record, notes, and chain of marriages.
  std::unordered_map<size_t, std::string> noteRecords;
  std::vector<int64_t> parentsOf(people, -1);
  // By family: the person (plus 1) whose chain holds it, and the one it
  // names, so that a person of very many FAMS is linked without a search
  // of the chain for each.
  std::vector<uint32_t> inChainOf(families, 0), namesPerson(families, 0);
  std::vector<size_t> chain;  // the person's marriages, in order
  for (size_t i = 0; i < people; ++i) {
    GedcomPerson& person = read.people[i];
    const int32_t rin = rinOf[i];
    individuals[size_t(rin)] = &person.record;
    IndividualRecord& r = person.record;
    std::string& notes = noteTexts[size_t(rin)];
    notes = std::move(person.noteText);
    for (const GedcomPointer& pointer : PointersOf(read.counts.notes, person.notes)) {
      const int64_t n = Resolve(read, reading, pointer, KeyKind::kNote, "NOTE");
      if (n >= 0) notes += NoteText(read, size_t(n), noteRecords);
    }
    notes += person.factLines;
    person.factLines = std::string();
    chain.clear();
    const uint32_t stamp = uint32_t(i + 1);
    auto inChain = [&](size_t j) { return inChainOf[j] == stamp; };
    const std::span<const uint32_t> named(spouseFamilies.data() + firstOf[i],
                                          firstOf[i + 1] - firstOf[i]);
    for (uint32_t j : named) namesPerson[j] = stamp;
    for (const GedcomPointer& pointer : PointersOf(read.counts.spouseIn, person.spouseIn)) {
      const int64_t j = Resolve(read, reading, pointer, KeyKind::kFamily, "FAMS");
      if (j < 0 || inChain(size_t(j))) continue;
      if (namesPerson[size_t(j)] != stamp) {
        Damage(reading, pointer.line, "FAMS " + KeyText(pointer.key) +
                                          " names a family that does not name this individual");
        continue;
      }
      chain.push_back(size_t(j));
      inChainOf[size_t(j)] = stamp;
    }
    for (size_t j : named) {
      if (inChain(j)) continue;
      Damage(reading, read.families[j].line,
             "the family names " + KeyText(person.key) + ", which has no FAMS for it");
      chain.push_back(j);
      inChainOf[j] = stamp;
    }
    const bool male = r.sex == 'M';
    r.marriageRef = chain.empty() ? 0 : numberOf[chain[0]];
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
      MarriageRecord& m = marriages[size_t(numberOf[chain[k]])];
      int32_t& next = male ? m.husbandNextMarriageRef : m.wifeNextMarriageRef;
      if (next != 0) {
        Damage(reading, person.line,
               KeyText(person.key) + ": its marriages cannot all be linked, since its spouse in " +
                   KeyText(read.families[chain[k]].key) + " is of the same sex");
        break;
      }
      next = numberOf[chain[k + 1]];
    }
    for (size_t j : chain) notes += read.families[j].factLines;
    // The parents' family: the first FAMC that names a family.
    for (const GedcomPointer& pointer : PointersOf(read.counts.childIn, person.childIn)) {
      const int64_t j = Resolve(read, reading, pointer, KeyKind::kFamily, "FAMC");
      if (j >= 0 && parentsOf[i] < 0) parentsOf[i] = j;
    }
  }
  // Each family's children, in the family's order; a child its FAMC names
  // but the family does not list comes after them.
  // By person: the family (plus 1) that listed it last, and whether its
  // parents' family lists it.
  std::vector<std::vector<size_t>> childrenOf(families);
  std::vector<uint32_t> listedBy(people, 0);
  std::vector<bool> listedByParents(people, false);
  for (size_t j = 0; j < families; ++j) {
    const GedcomFamily& f = read.families[j];
    std::vector<size_t>& children = childrenOf[j];
    for (const GedcomPointer& pointer : PointersOf(read.counts.children, f.children)) {
      const int64_t c = Resolve(read, reading, pointer, KeyKind::kPerson, "CHIL");
      if (c < 0) continue;
      if (listedBy[size_t(c)] == uint32_t(j + 1)) {
        Damage(reading, pointer.line, "CHIL " + KeyText(pointer.key) + " is listed twice");
        continue;
      }
      listedBy[size_t(c)] = uint32_t(j + 1);
      children.push_back(size_t(c));
      if (parentsOf[size_t(c)] < 0) parentsOf[size_t(c)] = int64_t(j);
      if (parentsOf[size_t(c)] == int64_t(j)) listedByParents[size_t(c)] = true;
    }
  }
  for (size_t i = 0; i < people; ++i) {
    const int64_t j = parentsOf[i];
    if (j < 0) continue;
    std::vector<size_t>& children = childrenOf[size_t(j)];
    if (!listedByParents[i]) {
      Damage(reading, read.people[i].line,
             KeyText(read.people[i].key) + " names " + KeyText(read.families[size_t(j)].key) +
                 " in FAMC, which does not list it as a child");
      children.push_back(i);
    }
  }
  for (size_t j = 0; j < families; ++j) {
    MarriageRecord& m = marriages[size_t(numberOf[j])];
    int32_t* link = &m.firstChildRef;
    for (size_t c : childrenOf[j]) {
      if (parentsOf[c] != int64_t(j)) {
        Damage(reading, read.families[j].line,
               KeyText(read.people[c].key) + " is a child of two families; it is shown in " +
                   KeyText(read.families[size_t(parentsOf[c])].key) + " only");
        continue;
      }
      IndividualRecord& child = *individuals[size_t(rinOf[c])];
      child.parentsMarriageRef = numberOf[j];
      *link = rinOf[c];
      link = &child.nextSiblingRef;
    }
  }
  ReportAncestryCycles(read, reading, parentsOf, husbandOf, wifeOf);
}

}  // namespace brisvane
