# A user is imported by "<id>".
terraform import velmora_user.example u-1a2b3c4d
