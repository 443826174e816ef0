# The front door has one alias list, imported by "<id>", which is always
# front-door-aliases.
terraform import velmora_front_door_aliases.example front-door-aliases
