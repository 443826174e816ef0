# A role binding is imported by "<user_id>:<id>".
terraform import velmora_role_binding.example u-1a2b3c4d:rb-9c0d1e2f
