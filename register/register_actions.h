#pragma once
// Connects to the register window what it does beyond its list: the searches of its panels, its
// printed register, the deletion of an animal and its menus (module navigation, calculator,
// herd recap, appointments, manual, "Fermer").
namespace herd {

class Identification;

void connectRegisterActions(Identification& w);

}  // namespace herd
