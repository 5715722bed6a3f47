/*
 * Narrows a database's link tables in place to the chosen people, and writes the reduced record of
 * a person kept private. Flags and spouse numbers are cleared first, then the link lists are
 * rebuilt from them, so the pointers written from `links` follow the same choice.
 */
#include "gedcom/export_filter.h"

#include "paf/living.h"

namespace brisvane {
namespace {

// The lists of `lists` for owners 0 to `owners` - 1, each number kept only
// when `keep(number)`.
template <typename Keep>
LinkLists Filtered(const LinkLists& lists, size_t owners, Keep keep) {
  LinkLists kept;
  // Numbers count from 1, so owner 0 gets no links.
  for (size_t owner = 1; owner < owners; ++owner) {
    for (int32_t number : LinksOf(lists, owner)) {
      if (keep(number)) AddLink(kept, int32_t(owner), number);
    }
  }
  LayOutLinks(kept, owners);
  return kept;
}

}  // namespace

ExportChoice FilterLinks(const DatabaseImage& image, FamilyLinks& links,
                         const ExportFilter& filter) {
  ExportChoice choice;
  if (filter.privateLiving) choice.hidden = PresumedLivingAll(image, links, filter.today);
  // Without sets the links stay untouched; without privacy `hidden` stays empty, which `Hidden`
  // reads as nobody.
  if (filter.sets.empty()) return choice;
  std::vector<int32_t> refused;
  const PeopleSet set = ChoosePeople(links, filter.sets, refused);
  const size_t people = links.individualWritten.size();
  const size_t families = links.familyWritten.size();
  // Flags are only ever cleared, so a record already unwritten stays so.
  for (size_t rin = 1; rin < people; ++rin) {
    if (!InSet(set, int32_t(rin))) links.individualWritten[rin] = false;
  }
  for (size_t m = 1; m < families; ++m) {
    if (!InSet(set, links.husband[m])) links.husband[m] = 0;
    if (!InSet(set, links.wife[m])) links.wife[m] = 0;
    // Children don't save a family: with RIN 7 alone chosen, marriage 3 loses husband 5 and wife 6
    // and goes, though its child 7 stays.
    if (links.husband[m] == 0 && links.wife[m] == 0) links.familyWritten[m] = false;
  }
  auto person = [&](int32_t rin) { return InSet(set, rin); };
  auto family = [&](int32_t m) { return links.familyWritten[size_t(m)]; };
  links.children = Filtered(links.children, families, [&](int32_t child) { return person(child); });
  // Needs the final `familyWritten` flags, hence after the loop over families.
  links.spouseFamilies = Filtered(links.spouseFamilies, people, family);
  links.childFamilies = Filtered(links.childFamilies, people, family);
  return choice;
}

void PutLivingIndividual(GedcomText& out, const FamilyLinks& links, int32_t rin, char sex,
                         std::string_view surname) {
  PutRecordLine(out, GedcomXref{"I", rin}, "INDI");
  std::string value = "Living";
  if (!surname.empty()) value += " /" + std::string(surname) + "/";
  PutValueLine(out, 1, "NAME", value);
  // GIVN and SURN are level 2, so they must directly follow their NAME line.
  PutValueLine(out, 2, "GIVN", "Living");
  if (!surname.empty()) PutValueLine(out, 2, "SURN", surname);
  PutValueLine(out, 1, "SEX", sex == 'M' ? "M" : sex == 'F' ? "F" : "U");
  for (int32_t family : LinksOf(links.childFamilies, size_t(rin))) {
    PutPointerLine(out, 1, "FAMC", GedcomXref{"F", family});
  }
  for (int32_t family : LinksOf(links.spouseFamilies, size_t(rin))) {
    PutPointerLine(out, 1, "FAMS", GedcomXref{"F", family});
  }
}

}  // namespace brisvane
