# An attachment is imported by "<policy_id>:<id>".
terraform import velmora_iam_policy_attachment.example cp-9e0f1a2b:pa-3c4d5e6f
