# The alias list is is imported by "<id>".
terraform import velmora_front_door_aliases.example front-door-aliases
