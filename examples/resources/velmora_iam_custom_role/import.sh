# A custom role is imported by "<name>".
terraform import velmora_iam_custom_role.example volume-operator
