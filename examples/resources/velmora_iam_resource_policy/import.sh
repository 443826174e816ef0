# A resource policy is imported by "<resource_arn>".
terraform import velmora_iam_resource_policy.example vrn:velmora:compute:p-web:instance/i-0123abcd
