# A role binding is imported by "<group_id>:<id>".
terraform import velmora_iam_group_role_binding.example g-5e6f7a8b:rb-9c0d1e2f
