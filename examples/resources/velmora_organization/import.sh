# An organization is imported by "<id>".
terraform import velmora_organization.example o-1a2b3c4d
